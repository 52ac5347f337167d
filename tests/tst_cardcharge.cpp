#include "forms/cardchargeddialog.h"
#include "forms/formrefs.h"
#include "modules/orderstatus.h"
#include "modules/shopsettings.h"
#include "orderfile/orderfile.h"
#include "orderforms.h"
#include "platform/core/savefile.h"
#include "support/orderdir.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

// "Card charged..." on the order form: the order's file keeps only the last four digits of its
// card number, every other byte as it was, the charge kept in its status file; a file another
// counter changed meanwhile is never written; the form shows the masked line and writes it again.
class TestCardCharge final : public QObject
{
    Q_OBJECT

    testsupport::OrderDirFixture m_dir;
    const QString m_name = QStringLiteral("6.25Smith.DAT");

    static QByteArray bytesOf(const QString& name)
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static bool write(const QString& name, const QByteArray& bytes)
    {
        QFile f(name);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

    // Charges the card of the order on the form, the dialog answered with the code and initials.
    static int charge(forms::frmmain* form, const QString& code = QStringLiteral("123456"))
    {
        const testsupport::ModalAnswer answer
            = testsupport::answerModal<forms::CardChargedDialog>([code](forms::CardChargedDialog* d) {
                  d->txtApproval->setText(code);
                  d->txtInitials->setText(QStringLiteral("AB"));
                  d->accept();
              });
        testsupport::ui(form)->mnuCardCharged->trigger();
        return answer.answered();
    }

    // A saved order on a fresh form, its file as the form wrote it.
    forms::frmmain* savedOrder()
    {
        forms::frmmain* form = orderfixtures::formWithOrder();
        if (!form)
            return nullptr;
        testsupport::ui(form)->cmdproccess->click();
        return QFile::exists(m_name) ? form : nullptr;
    }

private slots:
    void init()
    {
        testsupport::install();
        QVERIFY(m_dir.start());
    }

    void cleanup()
    {
        testsupport::closeAllWindows();
        m_dir.finish();
    }

    void masksTheSavedOrdersFile()
    {
        forms::frmmain* form = savedOrder();
        QVERIFY(form);
        const QByteArray before = bytesOf(m_name);
        QVERIFY(before.contains("4111 1111 1111 1111"));
        QCOMPARE(charge(form), 1);
        QCOMPARE(testsupport::prompts(), QStringList());

        const QByteArray after = bytesOf(m_name);
        OrderSnapshot expected = *orderfile::decode(before).order;
        expected.txtPAYccnumber = QStringLiteral("**** **** **** 1111");
        QCOMPARE(after, orderfile::encode(expected).bytes);
        QCOMPARE(form->takeSnapshot().txtPAYccnumber, expected.txtPAYccnumber);
        QCOMPARE(form->statusMessage(),
            QStringLiteral("6.25Smith.DAT marked charged; its file keeps only the last four digits of the "
                           "card number (1111)"));

        const orderstatus::Reading status = orderstatus::read(form->orderFolder(), QFile::encodeName(m_name));
        QCOMPARE(status.state, orderstatus::Reading::Read);
        QCOMPARE(status.lines.size(), 1);
        QCOMPARE(status.lines.first().event, orderstatus::Event::Charged);
        QCOMPARE(status.lines.first().initials, QStringLiteral("AB"));
        QCOMPARE(status.lines.first().note, QStringLiteral("approval 123456, card ending 1111"));
        QVERIFY(!bytesOf(QString::fromLatin1(orderstatus::statusName(QFile::encodeName(m_name))))
                     .contains("4111"));

        // Saved again, with a change, the file keeps the masked line.
        testsupport::ui(form)->txtDELSpecial->setText(QStringLiteral("Ring twice"));
        testsupport::ui(form)->cmdproccess->click();
        const QByteArray resaved = bytesOf(m_name);
        QVERIFY(resaved.contains("Ring twice"));
        QVERIFY(resaved.contains("**** **** **** 1111"));
        QVERIFY(!resaved.contains("4111 1111"));
    }

    // An order opened from its file is charged the same way; one whose file another counter
    // changed since is not, and the clerk is told; one masked already says so.
    void opensChangedAndMasked()
    {
        forms::frmmain* form = savedOrder();
        QVERIFY(form);
        const QByteArray saved = bytesOf(m_name);
        QVERIFY(form->openOrderFile(m_name));

        // Another counter writes the file meanwhile (its delivery time changed).
        OrderSnapshot other = *orderfile::decode(saved).order;
        other.txtDELDTime = QStringLiteral("5:00 PM");
        const QByteArray changed = orderfile::encode(other).bytes;
        QVERIFY(write(m_name, changed));
        QCOMPARE(charge(form), 1);
        QCOMPARE(bytesOf(m_name), changed);
        QCOMPARE(testsupport::prompts().size(), 1);
        QVERIFY2(testsupport::prompts().first().contains(QLatin1String("was changed")),
            qPrintable(testsupport::prompts().first()));
        QCOMPARE(form->takeSnapshot().txtPAYccnumber, QStringLiteral("4111 1111 1111 1111"));
        QCOMPARE(orderstatus::read(form->orderFolder(), QFile::encodeName(m_name)).state,
            orderstatus::Reading::None);

        // Opened again, it is charged.
        testsupport::messages().clear();
        QVERIFY(form->openOrderFile(m_name));
        QCOMPARE(charge(form, QString()), 1);
        QCOMPARE(testsupport::prompts(), QStringList());
        QVERIFY(bytesOf(m_name).contains("**** **** **** 1111"));
        QCOMPARE(orderstatus::read(form->orderFolder(), QFile::encodeName(m_name)).lines.value(0).note,
            QStringLiteral("no approval code, card ending 1111"));

        // A second time: nothing left to mask, nothing written.
        const QByteArray masked = bytesOf(m_name);
        QCOMPARE(charge(form), 1);
        QCOMPARE(testsupport::prompts(), QStringList { "6.25Smith.DAT holds no whole card number." });
        QCOMPARE(bytesOf(m_name), masked);
        QCOMPARE(orderstatus::read(form->orderFolder(), QFile::encodeName(m_name)).lines.size(), 1);
    }

    // The form's whole number over a file masked with the same last four digits: a save (the
    // Replace question answered too) writes the masked line, never the whole number back.
    void neverWritesTheWholeNumberBack()
    {
        forms::frmmain* form = savedOrder();
        QVERIFY(form);
        // The file was masked at another counter; this form still holds the whole number.
        OrderSnapshot masked = *orderfile::decode(bytesOf(m_name)).order;
        masked.txtPAYccnumber = QStringLiteral("**** **** **** 1111");
        QVERIFY(write(m_name, orderfile::encode(masked).bytes));
        testsupport::answerChoicesWith(QStringLiteral("Replace"));
        testsupport::ui(form)->cmdproccess->click();
        QVERIFY(!bytesOf(m_name).contains("4111 1111"));
        QVERIFY(bytesOf(m_name).contains("**** **** **** 1111"));
    }

    // The shop keeps only the last four digits: the first save writes the masked line, and so do
    // the save's hidden temporaries; the form keeps the whole number for the card terminal and
    // holds no change unwritten.
    void lastFourOnlyFromTheStart()
    {
        shopsettings::Settings settings;
        settings.cardLastFourOnly = true;
        QVERIFY(write(shopsettings::fileName(), shopsettings::encode(settings)));
        forms::frmmain* form = orderfixtures::formWithOrder();
        QVERIFY(form);
        testsupport::ui(form)->cmdproccess->click();
        const QByteArray saved = bytesOf(m_name);
        QVERIFY(saved.contains("**** **** **** 1111"));
        QVERIFY(!saved.contains("4111"));
        QCOMPARE(form->takeSnapshot().txtPAYccnumber, QStringLiteral("4111 1111 1111 1111"));
        QVERIFY(!form->holdsUnwrittenChanges());

        // Saved again over its own file, through a temporary that holds what the file holds.
        QStringList temporaries;
        platform::setSaveStepHook([&](platform::SaveStep step) {
            // Once the temporary has its name, before it takes the order file's.
            if (step == platform::SaveStep::Rename) {
                for (const QString& name : QDir().entryList(QDir::Files | QDir::Hidden)) {
                    const QByteArray bytes = bytesOf(name);
                    if (name.startsWith(QLatin1Char('.')) && bytes.size() > 100)
                        temporaries.append(QString::fromLatin1(bytes));
                }
            }
            return 0;
        });
        testsupport::ui(form)->txtDELSpecial->setText(QStringLiteral("Ring twice"));
        testsupport::ui(form)->cmdproccess->click();
        platform::setSaveStepHook({});
        QVERIFY(!temporaries.isEmpty());
        for (const QString& t : std::as_const(temporaries)) {
            QVERIFY(t.contains(QLatin1String("**** **** **** 1111")));
            QVERIFY(!t.contains(QLatin1String("4111")));
        }
        QVERIFY(bytesOf(m_name).contains("Ring twice"));
        QVERIFY(!bytesOf(m_name).contains("4111"));
        QCOMPARE(form->statusMessage().left(25), QStringLiteral("6.25Smith.DAT saved at 2:"));
    }

    // Without a file of its own there is nothing to mask yet.
    void anOrderNotSavedYet()
    {
        forms::frmmain* form = orderfixtures::formWithOrder();
        QVERIFY(form);
        testsupport::ui(form)->mnuCardCharged->trigger();
        QCOMPARE(testsupport::prompts().size(), 1);
        QVERIFY(testsupport::prompts().first().startsWith(
            QLatin1String("The order on the form has no file yet")));
        QVERIFY(!QFile::exists(m_name));
    }
};

QTEST_MAIN(TestCardCharge)
#include "tst_cardcharge.moc"
