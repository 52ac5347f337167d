#include "forms/frmmain.h"
#include "platform/session/earlystart.h"
#include "support/testsupport.h"

#include <QFontDatabase>
#include <QtTest>

using testsupport::ui;

// Start-up as main() runs it: the font list read on a thread of its own while the order form is
// built, which needs the list for its first text box. This process uses no font before.
class TestEarlyStart final : public QObject
{
    Q_OBJECT

private slots:
    void orderFormBuiltWhileTheFontListIsRead()
    {
        testsupport::install();
        QStringList families;
        {
            platform::EarlyStart earlyStart;
            forms::frmmain* form = testsupport::freshOrderForm();
            QVERIFY(form);
            QCOMPARE(ui(form)->txtSENState->text(), QStringLiteral("WV"));
            QVERIFY(
                ui(form)->txtSENState->fontMetrics().horizontalAdvance(ui(form)->txtSENState->text()) > 0);

            // The caption of the first label is drawn: some pixel in it is darker than the frame.
            const QImage caption = ui(form)->lblCustomer->grab().toImage();
            bool inked = false;
            for (int y = 0; y < caption.height() && !inked; ++y)
                for (int x = 0; x < caption.width() && !inked; ++x)
                    inked = qGray(caption.pixel(x, y)) < 128;
            QVERIFY(inked);
            // The list was read on the early start's thread.
            QVERIFY(earlyStart.waitForFonts() > 0);
        }
        families = QFontDatabase::families();
        QVERIFY(!families.isEmpty());
        QVERIFY(families.contains(QFontInfo(QApplication::font()).family()));
        testsupport::closeAllWindows();
    }
};

QTEST_MAIN(TestEarlyStart)
#include "tst_earlystart.moc"
