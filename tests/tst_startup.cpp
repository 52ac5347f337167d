#include "forms/formrefs.h"
#include "support/testsupport.h"

#include <QtTest>

class TestStartup final : public QObject
{
    Q_OBJECT

private slots:
    void init() { testsupport::install(); }
    void cleanup() { testsupport::closeAllWindows(); }

    void captionAndContactTypes()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("PLX Stemledger Version 0.7.2"));
        QCOMPARE(f->cmbcontacttype->count(), 5);
        const QStringList expected{"Walk in", "Phone in", "Wire in", "Wire out(Walk in)", "Wire out(Phone in)"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(f->cmbcontacttype->itemText(i), expected.at(i));
        QCOMPARE(f->cmbcontacttype->currentIndex(), -1);
        QCOMPARE(f->cmbcontacttype->currentText(), QStringLiteral("contact type"));
        QCOMPARE(f->txtSENDate->text(), QStringLiteral("6/25/2026"));
        QCOMPARE(f->txtSENTime->text(), QStringLiteral("2:05:09 PM"));
        QCOMPARE(f->size(), QSize(568, 705));
        QVERIFY(testsupport::messages().isEmpty());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
