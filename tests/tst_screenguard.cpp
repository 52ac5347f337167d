#include "forms/formrefs.h"
#include "platform/session/screen.h"
#include "support/testsupport.h"

#include <QScreen>
#include <QtTest>

// The screen guard against the screen the platform reports, without the test seam: CTest runs
// this program once on a 1024x600 screen, which is refused, and once on a 400x601 one, which
// passes although it is far narrower than the 1024 pixels the refusal speaks of.
class TestScreenGuard final : public QObject
{
    Q_OBJECT

private slots:
    void init() { testsupport::install(); }

    void guardFollowsTheScreenHeight()
    {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96.0);
        bool refused = false;
        if (screen == QSize(1024, 600)) {
            QCOMPARE(platform::screen::heightTwips(), 9000.0f);
            refused = true;
        } else if (screen == QSize(400, 601)) {
            QCOMPARE(platform::screen::heightTwips(), 9015.0f);
        } else {
            QFAIL(qPrintable(QStringLiteral("run with a screen config of 1024x600 or 400x601, not %1x%2")
                                 .arg(screen.width())
                                 .arg(screen.height())));
        }
        forms::frmmain* f = frmmain.get();
        QCOMPARE(f == nullptr, refused);
        QCOMPARE(testsupport::messages().size(), refused ? 1 : 0);
        QCOMPARE(testsupport::endRequests(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(testsupport::messages().first().style, 16);
            QCOMPARE(testsupport::messages().first().title, QStringLiteral("Stemledger"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(QApplication::topLevelWidgets().isEmpty());
        } else {
            QCOMPARE(f->windowTitle(), QStringLiteral("PLX Stemledger Version " STEMLEDGER_VERSION));
        }
    }
};

QTEST_MAIN(TestScreenGuard)
#include "tst_screenguard.moc"
