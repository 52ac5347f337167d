#include "forms/formrefs.h"
#include "forms/frmpicture.h"
#include "platform/print/picturebox.h"
#include "support/testsupport.h"

#include <QFontDatabase>
#include <QtTest>

using testsupport::ui;

// The program's own font: the windows draw in Liberation Sans at 10 pixels. CTest runs this once
// as the machine is, once with a font configuration that hides Liberation Sans
// (data/fonts-without-liberation.conf), as on a machine without the font package, and once with
// one that puts a monospaced font in Verdana's place (data/fonts-verdana-as-mono.conf); it names
// the family each run must end up with in EXPECTED_FONT. The printouts' "Verdana" is DejaVu Sans
// in every run. Without the font the windows draw in the
// system's sans serif font at the same size, and one line on stderr says so, however often the
// font is set up.
class TestProgramFont final : public QObject
{
    Q_OBJECT

    static QStringList& warnings()
    {
        static QStringList seen;
        return seen;
    }

    static void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg && message.contains(QLatin1String("not installed")))
            warnings().append(message);
    }

private slots:
    void windowsDrawInTheProgramFont()
    {
        const QString expected = qEnvironmentVariable("EXPECTED_FONT");
        QVERIFY(!expected.isEmpty());
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        for (int opening = 0; opening < 2; ++opening) {
            testsupport::install();
            forms::frmmain* f = testsupport::freshOrderForm();
            QVERIFY(f);
            for (QWidget* w :
                { static_cast<QWidget*>(ui(f)->lblCustomer), static_cast<QWidget*>(ui(f)->txtSENDate),
                    static_cast<QWidget*>(ui(f)->OptCAR2), static_cast<QWidget*>(ui(f)->cmdproccess) }) {
                const QFontInfo used(w->font());
                QCOMPARE(used.family(), expected);
                QCOMPARE(used.pixelSize(), 10);
            }
            testsupport::closeAllWindows();
        }
        qInstallMessageHandler(previous);
        if (expected == QLatin1String("Liberation Sans")) {
            QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(warnings().size(), 1);
            QVERIFY2(warnings().first().contains(QStringLiteral("Liberation Sans")),
                qPrintable(warnings().first()));
            QVERIFY2(warnings().first().contains(expected), qPrintable(warnings().first()));
        }
    }

    void printoutsVerdanaIsDejaVuSans()
    {
        testsupport::install();
        platform::PictureBox page;
        page.setFont(QStringLiteral("Verdana"));
        page.setFontSize(10);
        QCOMPARE(page.Font(), QStringLiteral("Verdana"));
        // What the page measures its columns in: DejaVu Sans's average width at 10 points.
        QFont dejaVu(QStringLiteral("DejaVu Sans"));
        dejaVu.setPointSizeF(10);
        dejaVu.setKerning(false);
        dejaVu.setStyleStrategy(QFont::PreferNoShaping);
        QCOMPARE(page.columnWidth(),
            QFontMetricsF(dejaVu, &page).averageCharWidth() * 1440.0 / page.logicalDpiX());
    }

    // The program's font is for its controls: a page still starts in the desktop's own font, at
    // a size in points.
    void pagesStartInTheDesktopFont()
    {
        testsupport::install();
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        platform::PictureBox page;
        QCOMPARE(page.Font(), desktop.family());
        QVERIFY(page.FontSize() > 0);
        QCOMPARE(page.FontSize(), desktop.pointSizeF());
    }
};

QTEST_MAIN(TestProgramFont)
#include "tst_programfont.moc"
