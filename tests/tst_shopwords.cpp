// The shop's words against the order form's design: the captions of the occasion options and the
// entries of the lists in frmmain.ui (read as XML, without building the form) are those of the
// table the program fills them from, so that a caption changed in Designer and not in the table
// (or the other way round) fails here rather than printing another word than the form shows.
#include "orderfile/shopwords.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
struct DesignedWidget
{
    QString className;
    QString text;
    QStringList items;
};

// Every widget of the .ui file by its name, with its text property and its list's entries.
QHash<QString, DesignedWidget> designedWidgets(const QString& path, QString* error)
{
    QHash<QString, DesignedWidget> widgets;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return widgets;
    }
    QXmlStreamReader xml(&file);
    QStringList open;
    // Whether the text property being read belongs to an item of the list rather than the widget.
    bool inItem = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("widget")) {
                const QString name = xml.attributes().value(QLatin1String("name")).toString();
                widgets[name].className = xml.attributes().value(QLatin1String("class")).toString();
                open.append(name);
            } else if (xml.name() == QLatin1String("item")) {
                inItem = true;
            } else if (xml.name() == QLatin1String("property") && !open.isEmpty()
                && xml.attributes().value(QLatin1String("name")) == QLatin1String("text")) {
                xml.readNextStartElement();
                const QString text = xml.readElementText();
                if (inItem)
                    widgets[open.last()].items.append(text);
                else
                    widgets[open.last()].text = text;
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("widget"))
                open.removeLast();
            else if (xml.name() == QLatin1String("item"))
                inItem = false;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return widgets;
}
} // namespace

class TestShopWords final : public QObject
{
    Q_OBJECT

    QHash<QString, DesignedWidget> m_form;

private slots:
    void initTestCase()
    {
        QString error;
        m_form = designedWidgets(QStringLiteral(FRMMAIN_UI), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(m_form.contains(QStringLiteral("clientArea")));
    }

    // Each occasion of the table is an option of the form with its caption, and every option of
    // the occasion frame is in the table.
    void occasionsAreTheFormsOptions()
    {
        QStringList tableOptions;
        for (const shopwords::Occasion& o : shopwords::occasions()) {
            const QString option = QLatin1String(o.option);
            tableOptions.append(option);
            QVERIFY2(m_form.contains(option), o.option);
            QCOMPARE(m_form.value(option).className, QStringLiteral("QRadioButton"));
            QCOMPARE(m_form.value(option).text, QString::fromLatin1(o.caption));
            QCOMPARE(shopwords::occasionCaption(option), QString::fromLatin1(o.caption));
            QVERIFY(shopwords::isOccasion(option));
        }
        QStringList formOptions;
        for (auto at = m_form.cbegin(); at != m_form.cend(); ++at) {
            if (at.key().startsWith(QLatin1String("OptCAR")))
                formOptions.append(at.key());
        }
        formOptions.sort();
        QStringList sortedTable = tableOptions;
        sortedTable.sort();
        QCOMPARE(formOptions, sortedTable);
        QCOMPARE(m_form.value(shopwords::otherOccasion()).text, QStringLiteral("Other"));
        QVERIFY(!shopwords::isOccasion(QStringLiteral("OptCAR0")));
        QVERIFY(shopwords::occasionCaption(QString()).isEmpty());
    }

    // The lists' designed entries, where the design has any, are the table's.
    void listsAreTheFormsLists()
    {
        QCOMPARE(m_form.value(QStringLiteral("cmbPAYWire")).items, shopwords::wireTypes());
        const QStringList contactTypes = m_form.value(QStringLiteral("cmbcontacttype")).items;
        QVERIFY2(contactTypes.isEmpty() || contactTypes == shopwords::contactTypes(),
            qPrintable(contactTypes.join(QLatin1String(", "))));
    }

    // The wire orders are the contact types between florists, whatever position a new type takes.
    void wireOrdersAreTheWireContactTypes()
    {
        const QStringList types = shopwords::contactTypes();
        QCOMPARE(types.size(), 5);
        for (int i = 0; i < types.size(); ++i)
            QCOMPARE(shopwords::isWireOrder(i), types.at(i).startsWith(QLatin1String("Wire")));
        for (int i = 0; i < types.size(); ++i)
            QCOMPARE(shopwords::isWireIn(i), types.at(i) == QLatin1String("Wire in"));
        QVERIFY(!shopwords::isWireOrder(-1));
        QVERIFY(!shopwords::isWireOrder(int(types.size())));
        QVERIFY(shopwords::contactType(-1).isEmpty());
        QVERIFY(shopwords::contactType(int(types.size())).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestShopWords)
#include "tst_shopwords.moc"
