#include "forms/cardchargeddialog.h"
#include "forms/formrefs.h"
#include "modules/orderssession.h"
#include "modules/shopsettings.h"
#include "orderforms.h"
#include "platform/core/usersettings.h"
#include "support/orderdir.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QSettings>
#include <QTableWidget>
#include <QtTest>

// A day at the counter with two cards taken by phone: the first kept whole until it is charged,
// the second after the shop chose "only the last four digits"; tickets, the route sheet and the
// tickets of the day printed to PDF files in the orders folder, the charges kept. At the end of
// the day no file the program wrote (orders, status files, the shop's settings, the user's
// settings, the PDFs' text) holds either card number, typed or as its digits alone.
class TestCardDayScenario final : public QObject
{
    Q_OBJECT

    testsupport::OrderDirFixture m_dir;
    QTemporaryDir m_noCups;
    const QStringList m_numbers { QStringLiteral("4111 1111 1111 1111"),
        QStringLiteral("5555-5555-5555-4444") };

    static QString digitsOnly(const QString& text)
    {
        static const QRegularExpression separators(QStringLiteral("[\\s\\-.]"));
        return QString(text).remove(separators);
    }

    // Where a file's text holds one of the numbers: "6.25Smith.DAT: 4111 1111 1111 1111".
    QStringList holding(const QString& file, const QString& text) const
    {
        QStringList found;
        for (const QString& number : m_numbers) {
            if (text.contains(number) || digitsOnly(text).contains(digitsOnly(number)))
                found.append(file + QStringLiteral(": ") + number);
        }
        return found;
    }

    static void charge(forms::frmmain* form)
    {
        const testsupport::ModalAnswer answer
            = testsupport::answerModal<forms::CardChargedDialog>([](forms::CardChargedDialog* d) {
                  d->txtApproval->setText(QStringLiteral("0042"));
                  d->txtInitials->setText(QStringLiteral("AB"));
                  d->accept();
              });
        testsupport::ui(form)->mnuCardCharged->trigger();
    }

    static void printTicket(forms::frmmain* form, const QString& pdf)
    {
        printsupport::usePdfPrinter(pdf);
        printsupport::usePrintDialog([](QPrinter&) { return true; });
        testsupport::ui(form)->mnuPrintTicket->trigger();
    }

private slots:
    void initTestCase() { printsupport::useNoCupsServer(m_noCups.path()); }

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

    void noFileKeepsACardNumber()
    {
        // The first order: taken, its ticket printed, the card charged.
        forms::frmmain* form = orderfixtures::formWithOrder(QStringLiteral("Smith"));
        QVERIFY(form);
        testsupport::ui(form)->txtPAYccnumber->setText(m_numbers.at(0));
        testsupport::ui(form)->cmdproccess->click();
        QVERIFY(QFile::exists(QStringLiteral("6.25Smith.DAT")));
        printTicket(form, m_dir.path() + QStringLiteral("/6.25Smith.pdf"));
        charge(form);

        // The shop keeps the last four digits alone from now on; the second order.
        shopsettings::Settings settings;
        settings.name = QStringLiteral("Fleur de Lis Flowers");
        settings.cardLastFourOnly = true;
        const platform::Folder folder = form->orderFolder();
        QCOMPARE(shopsettings::save(folder, settings, shopsettings::read(folder)).outcome,
            shopsettings::SaveOutcome::Saved);
        testsupport::ui(form)->mnuNewOrder->trigger();
        testsupport::closeAllWindows();
        form = orderfixtures::formWithOrder(QStringLiteral("Jones"));
        QVERIFY(form);
        testsupport::ui(form)->txtPAYccnumber->setText(m_numbers.at(1));
        testsupport::ui(form)->txtDELDDate->setText(QStringLiteral("6/25/2026"));
        testsupport::ui(form)->cmdproccess->click();
        QVERIFY(QFile::exists(QStringLiteral("6.25Jones.DAT")));
        // The form still holds it whole, for the card terminal.
        QCOMPARE(form->takeSnapshot().txtPAYccnumber, m_numbers.at(1));
        printTicket(form, m_dir.path() + QStringLiteral("/6.25Jones.pdf"));
        charge(form);

        // The day's sheets from the Deliveries window.
        testsupport::ui(form)->mnuDeliveries->trigger();
        forms::frmDeliveries* deliveries = frmDeliveries.peek();
        QVERIFY(deliveries);
        QTRY_VERIFY(deliveries->tblOrders->rowCount() >= 1);
        printsupport::usePdfPrinter(m_dir.path() + QStringLiteral("/route.pdf"));
        deliveries->cmdPrint->click();
        printsupport::usePdfPrinter(m_dir.path() + QStringLiteral("/tickets.pdf"));
        deliveries->cmdPrintTickets->click();

        // Every file written, searched; the user's settings too, and every message.
        QStringList found;
        int pdfs = 0;
        QDirIterator files(
            m_dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            found += holding(path, QString::fromLatin1(bytes));
            if (path.endsWith(QLatin1String(".pdf"))) {
                ++pdfs;
                found += holding(path, printsupport::pdfPages(path).join(QLatin1Char('\n')));
            }
        }
        QCOMPARE(pdfs, 4);
        QFile user(platform::userSettings().fileName());
        if (user.open(QIODevice::ReadOnly))
            found += holding(user.fileName(), QString::fromUtf8(user.readAll()));
        for (const testsupport::Message& m : testsupport::messages())
            found += holding(QStringLiteral("message"), m.prompt);
        found += holding(QStringLiteral("status line"), form->statusMessage());
        QCOMPARE(found, QStringList());
        // Both charges are kept.
        QVERIFY(QFile::exists(QStringLiteral("6.25Smith.DAT.status")));
        QVERIFY(QFile::exists(QStringLiteral("6.25Jones.DAT.status")));
    }
};

QTEST_MAIN(TestCardDayScenario)
#include "tst_carddayscenario.moc"
