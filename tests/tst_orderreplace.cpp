// "Proccess order" over a file that already has the order file's name. The name is the day
// without the year and the customer, so other orders reach it too: another customer of the name
// on the same day, the same day a year before, another counter saving into the same folder, the
// next order after "Reset form" or "New order" or after another order was opened. Each of those
// files is replaced only once the clerk answers Replace; Cancel writes nothing and leaves the
// form as it was. The order's own file (the one the form last wrote or opened) is replaced with
// no question, as is a name with no file; a link or a folder at the name is refused without one.
#include "forms/formrefs.h"
#include "modules/sfile.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "orderforms.h"
#include "platform/core/savefile.h"
#include "platform/session/dialogs.h"
#include "support/atonce.h"
#include "support/orderdir.h"
#include "support/orderentry.h"
#include "support/testsupport.h"

#include <QDir>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::ui;

namespace {
const QString orderName = QStringLiteral("6.25Smith.DAT");
const QString savedAsName = QStringLiteral("6.25Smith 2.DAT");
// The answers of the question: the third saves the order beside the other file, under the first
// free name.
const QStringList answers { QStringLiteral("Replace"), QStringLiteral("&Save as 6.25Smith 2.DAT"),
    QStringLiteral("Cancel") };

// Another order of a customer named Smith, as another counter (or this one, a year before) saved it.
OrderSnapshot otherSmith(const QString& date)
{
    OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
    o.txtSENDate = date;
    o.txtSENTime = QStringLiteral("10:40:00 AM");
    o.txtSENCustomer = QStringLiteral("Smith");
    o.txtSENAddress = QStringLiteral("9 Oak Lane");
    o.List1 = QStringList { QStringLiteral("Six white lilies") };
    o.List2 = QStringList { QStringLiteral("36.00") };
    return o;
}

QByteArray fileOf(const OrderSnapshot& o)
{
    return orderfile::encode(o).bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString tail()
{
    return QStringLiteral(
        "\n\nReplace it with the order on the form? Cancel writes nothing and leaves the form "
        "as it is; a customer text that tells the two orders apart (such as \"Smith J\") "
        "gives this one a file of its own. \"Save as\" saves it as \"6.25Smith 2.DAT\", beside "
        "that file, with its customer text as it is.");
}
} // namespace

class TestOrderReplace final : public QObject
{
    Q_OBJECT

    testsupport::OrderDirFixture m_dir;

    // Everything in the orders folder, hidden temporaries included: a file by its bytes, a link by
    // its target, a folder as such.
    QMap<QString, QByteArray> folderContents() const
    {
        QMap<QString, QByteArray> out;
        const QDir dir(m_dir.path());
        for (const QFileInfo& entry :
            dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.isSymLink())
                out.insert(entry.fileName(), "link to " + QFile::encodeName(entry.symLinkTarget()));
            else if (entry.isDir())
                out.insert(entry.fileName(), "folder");
            else
                out.insert(entry.fileName(), orderfixtures::readFile(entry.filePath()));
        }
        return out;
    }

    static void press(forms::frmmain* f) { QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton); }

    // The press of a case; false where the case cannot be pressed here. Root reads a file
    // whatever its mode, so for the file nobody may read the press runs as a user who may write in
    // the folder but not read that file.
    bool pressIn(const QString& situation, forms::frmmain* f)
    {
        std::optional<testsupport::FilesAsNobody> asNobody;
        if (situation == QLatin1String("nobody may read it") && ::geteuid() == 0) {
            if (::chmod(QFile::encodeName(m_dir.outerPath()).constData(), 0711) != 0
                || ::chmod(QFile::encodeName(m_dir.path()).constData(), 0777) != 0)
                return false;
            asNobody.emplace();
            if (!asNobody->active())
                return false;
        }
        press(f);
        return true;
    }

    // Puts the case's file (or whatever it is) at the name and leaves on the form the order to be
    // saved, a Smith order; false when the case cannot be made here.
    bool setUp(const QString& situation, forms::frmmain*& f)
    {
        const QString at = m_dir.path() + QLatin1Char('/') + orderName;
        const QString outside = m_dir.outerPath();
        if (situation == QLatin1String("another order today")
            && !writeFile(at, fileOf(otherSmith("6/25/2026"))))
            return false;
        if (situation == QLatin1String("last year's order")
            && !writeFile(at, fileOf(otherSmith("6/25/2025"))))
            return false;
        if (situation == QLatin1String("too large to read")) {
            QFile large(at);
            if (!large.open(QIODevice::WriteOnly) || !large.resize(orderfile::MaxFileSize + 1))
                return false;
        }
        if (situation == QLatin1String("not an order file") && !writeFile(at, "Notes for Tuesday\r\n"))
            return false;
        if (situation == QLatin1String("nobody may read it")) {
            if (!writeFile(at, fileOf(otherSmith("6/25/2026"))) || !QFile::setPermissions(at, {}))
                return false;
        }
        if (situation == QLatin1String("a symbolic link")) {
            if (!writeFile(outside + "/notes.txt", "notes\r\n")
                || !QFile::link(outside + QStringLiteral("/notes.txt"), at))
                return false;
        }
        if (situation == QLatin1String("a folder") && !QDir().mkdir(at))
            return false;

        if (situation == QLatin1String("opened from that file")) {
            if (!writeFile(at, fileOf(otherSmith("6/25/2026"))))
                return false;
            f = testsupport::freshOrderForm();
            if (!f || !f->openOrderFile(at))
                return false;
            ui(f)->txtSENAddress->setText(QStringLiteral("11 Oak Lane"));
            return true;
        }
        f = orderfixtures::formWithOrder(QStringLiteral("Smith"));
        if (!f)
            return false;
        const QStringList savedFirst { "another program's save in between", "after Reset form",
            "after New order", "after opening another order", "own second press, unchanged",
            "own second press, changed" };
        if (!savedFirst.contains(situation))
            return true;
        press(f);
        if (!testsupport::choices().isEmpty() || !testsupport::messages().isEmpty()
            || orderfixtures::readFile(at) != fileOf(f->takeSnapshot()))
            return false;
        if (situation == QLatin1String("another program's save in between")) {
            return platform::saveFile(m_dir.path(), orderName, fileOf(otherSmith("6/25/2026")),
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                       .outcome
                == platform::SaveResult::Saved;
        }
        if (situation == QLatin1String("after Reset form")) {
            ui(f)->cmdreset->click();
            orderentry::fillOrder(f, otherSmith("6/25/2026"));
        }
        if (situation == QLatin1String("after New order")) {
            ui(f)->mnuNewOrder->trigger();
            orderentry::fillOrder(f, otherSmith("6/25/2026"));
        }
        if (situation == QLatin1String("after opening another order")) {
            const QString yesterday = outside + QStringLiteral("/6.24Smith.DAT");
            return writeFile(yesterday, fileOf(otherSmith("6/24/2026"))) && f->openOrderFile(yesterday);
        }
        if (situation == QLatin1String("own second press, changed"))
            ui(f)->txtSENAddress->setText(QStringLiteral("14 Main St"));
        return true;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.start());
        // "New order" after a save asks nothing; a question would be answered Yes.
        platform::setQuestionSink([](const QString&, const QString&) { return true; });
    }
    void cleanup()
    {
        m_dir.finish();
        platform::setQuestionSink({});
        platform::setSaveStepHook({});
    }

    void replaceOnlyAnotherOrder_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("answer");
        const QList<QPair<const char*, bool>> situations {
            { "nothing at the name", false },
            { "another order today", true },
            { "last year's order", true },
            { "another program's save in between", true },
            { "after Reset form", true },
            { "after New order", true },
            { "after opening another order", true },
            { "own second press, unchanged", false },
            { "own second press, changed", false },
            { "opened from that file", false },
            { "too large to read", true },
            { "nobody may read it", true },
            { "not an order file", true },
            { "a symbolic link", false },
            { "a folder", false },
        };
        for (const auto& [situation, asks] : situations) {
            for (const QString& answer : answers)
                QTest::addRow("%s, %s", situation, qPrintable(answer))
                    << QString(situation) << asks << answer;
        }
    }

    // Which cases ask, and every file of the folder afterwards, for either answer.
    void replaceOnlyAnotherOrder()
    {
        QFETCH(QString, situation);
        QFETCH(bool, asks);
        QFETCH(QString, answer);
        forms::frmmain* f = nullptr;
        QVERIFY(setUp(situation, f));
        const QMap<QString, QByteArray> before = folderContents();
        const QStringList valuesBefore = orderfixtures::formValues(f);
        const bool unwrittenBefore = f->holdsUnwrittenChanges();
        const QByteArray order = fileOf(f->takeSnapshot());
        testsupport::messages().clear();
        testsupport::choices().clear();
        testsupport::answerChoicesWith(answer);

        if (!pressIn(situation, f))
            QSKIP("root reads a file whatever its mode, and cannot read as another user here");

        const bool refused
            = situation == QLatin1String("a symbolic link") || situation == QLatin1String("a folder");
        QCOMPARE(testsupport::choices().size(), asks ? 1 : 0);
        if (asks) {
            const testsupport::Choice& question = testsupport::choices().constFirst();
            QCOMPARE(question.title, QStringLiteral("PLX Stemledger"));
            QCOMPARE(question.buttons, answers);
            QCOMPARE(question.cancel, 2);
            QVERIFY2(question.prompt.startsWith(
                         QStringLiteral("The folder \"%1\" already holds ").arg(m_dir.path())),
                qPrintable(question.prompt));
            QVERIFY2(question.prompt.contains(QLatin1Char('"') + orderName + QLatin1Char('"')),
                qPrintable(question.prompt));
        }
        QMap<QString, QByteArray> after = before;
        if (refused) {
            QCOMPARE(testsupport::prompts(),
                QStringList {
                    QStringLiteral("The order file \"%1\" was not written: in the folder \"%2\" that "
                                   "name is %3, which the program will not replace.\n\nThe order "
                                   "is still on the form. Press \"Proccess order\" again once this "
                                   "is put right.")
                        .arg(orderName, m_dir.path(),
                            situation == QLatin1String("a folder") ? "a folder" : "a symbolic link") });
        } else {
            QCOMPARE(testsupport::prompts(), QStringList());
            if (!asks || answer == QLatin1String("Replace"))
                after.insert(orderName, order);
            else if (answer == answers.at(1))
                after.insert(savedAsName, order);
        }
        QCOMPARE(folderContents(), after);
        QCOMPARE(orderfixtures::formValues(f), valuesBefore);
        // What was saved is no longer a change to be lost; what was cancelled still is.
        const bool saved = after.value(orderName) == order || after.value(savedAsName) == order;
        QCOMPARE(f->holdsUnwrittenChanges(), saved ? false : unwrittenBefore);
    }

    void questionSaysWhatIsThere_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("another order")
            << "last year's order"
            << "The folder \"%1\" already holds the order file \"6.25Smith.DAT\" of another "
               "order:\n\nCustomer: Smith\nAddress: 9 Oak Lane\nOrder date and time: "
               "6/25/2025 10:40:00 AM\nDeliver to: Mary Smith\nDelivery date: 6/26/2026\n"
               "First item: Six white lilies\nTotal: 98.15";
        QTest::newRow("a file too large to read")
            << "too large to read"
            << "The folder \"%1\" already holds a file \"6.25Smith.DAT\", which could not be read: it is "
               "larger (16777217 bytes) than any order file could be. It may hold another order.";
        QTest::newRow("a file no one may read")
            << "nobody may read it"
            << "The folder \"%1\" already holds a file \"6.25Smith.DAT\", which could not be read: the "
               "program is not allowed to read it. It may hold another order.";
        QTest::newRow("a file that is not an order file")
            << "not an order file"
            << "The folder \"%1\" already holds a file \"6.25Smith.DAT\", which is not an order file this "
               "program can read.";
    }

    // The question names the file and the folder, and tells what it can of the order there.
    void questionSaysWhatIsThere()
    {
        QFETCH(QString, situation);
        QFETCH(QString, prompt);
        forms::frmmain* f = nullptr;
        QVERIFY(setUp(situation, f));
        if (!pressIn(situation, f))
            QSKIP("root reads a file whatever its mode, and cannot read as another user here");
        QCOMPARE(testsupport::choices().size(), 1);
        QCOMPARE(testsupport::choices().constFirst().prompt, prompt.arg(m_dir.path()) + tail());
    }

    // After Cancel the file is still another order's, and the next press asks again; a customer
    // text of its own gives the order a file beside it. A save that failed after Replace leaves
    // the other order there, so the next press asks again too; once saved, the file is the
    // order's own and a failed save of it changes nothing about that.
    void afterCancelAndFailedSave()
    {
        const QByteArray other = fileOf(otherSmith("6/25/2026"));
        QVERIFY(writeFile(orderName, other));
        forms::frmmain* f = orderfixtures::formWithOrder(QStringLiteral("Smith"));
        QVERIFY(f);
        press(f);
        press(f);
        QCOMPARE(testsupport::choices().size(), 2);
        QCOMPARE(folderContents(), (QMap<QString, QByteArray> { { orderName, other } }));

        ui(f)->txtSENCustomer->setText(QStringLiteral("Smith J"));
        press(f);
        QCOMPARE(testsupport::choices().size(), 2);
        QCOMPARE(folderContents(),
            (QMap<QString, QByteArray> {
                { orderName, other }, { "6.25Smith J.DAT", fileOf(f->takeSnapshot()) } }));

        ui(f)->txtSENCustomer->setText(QStringLiteral("Smith"));
        testsupport::answerChoicesWith(QStringLiteral("Replace"));
        platform::setSaveStepHook(
            [](platform::SaveStep step) { return step == platform::SaveStep::Write ? EIO : 0; });
        press(f);
        QCOMPARE(testsupport::choices().size(), 3);
        QCOMPARE(testsupport::prompts().size(), 1);
        QVERIFY(testsupport::prompts().constFirst().startsWith(
            QStringLiteral("The order file \"6.25Smith.DAT\" could not be saved")));
        QCOMPARE(orderfixtures::readFile(orderName), other);

        platform::setSaveStepHook({});
        press(f);
        QCOMPARE(testsupport::choices().size(), 4);
        QCOMPARE(orderfixtures::readFile(orderName), fileOf(f->takeSnapshot()));

        ui(f)->txtSENAddress->setText(QStringLiteral("14 Main St"));
        platform::setSaveStepHook(
            [](platform::SaveStep step) { return step == platform::SaveStep::Write ? EIO : 0; });
        press(f);
        platform::setSaveStepHook({});
        QCOMPARE(testsupport::prompts().size(), 2);
        press(f);
        QCOMPARE(testsupport::choices().size(), 4);
        QCOMPARE(testsupport::prompts().size(), 2);
        QCOMPARE(orderfixtures::readFile(orderName), fileOf(f->takeSnapshot()));
    }

    // Counter A is asked about the file at the name; meanwhile counter B saves its order there;
    // A answers Replace. A is asked again, now about B's order, and Cancel keeps that order.
    void anotherCounterSavesDuringTheQuestion()
    {
        QVERIFY(writeFile(orderName, fileOf(otherSmith("6/24/2025"))));
        OrderSnapshot other = otherSmith("6/25/2026");
        other.txtSENAddress = QStringLiteral("2 Pine St");
        OrderSnapshot mine = orderfixtures::order(orderfixtures::Sample::Complete);
        mine.txtSENCustomer = QStringLiteral("Smith");
        QStringList asked;
        const auto question = [&](const QString& prompt, const QString&) {
            asked.append(prompt);
            if (asked.size() == 1) {
                return platform::saveFile(m_dir.path(), orderName, fileOf(other),
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                           .outcome
                    == platform::SaveResult::Saved;
            }
            return false;
        };
        const Sfile::WriteResult result
            = Sfile::WriteOrderFile(mine, platform::Folder::current(), Sfile::OwnFile(), question);
        QVERIFY(!result.written);
        QVERIFY(!result.notice);
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked.at(0).contains(QLatin1String("9 Oak Lane")), qPrintable(asked.at(0)));
        QVERIFY2(asked.at(1).contains(QLatin1String("2 Pine St")), qPrintable(asked.at(1)));
        QCOMPARE(orderfixtures::readFile(orderName), fileOf(other));
    }

    // Two counters pressing "Proccess order" for the same name at the same moment, many times:
    // a new name, or a name with an older order that each counter agrees to replace (and no
    // other). One of them saves; the other is asked about that one's order, answers Cancel, and
    // the file is the order of the counter that was told it saved.
    void twoCountersPressAtOnce_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("a new name") << false;
        QTest::newRow("a name with an older order") << true;
    }
    void twoCountersPressAtOnce()
    {
        QFETCH(bool, existing);
        constexpr int trials = 100;
        OrderSnapshot orders[2] = { orderfixtures::order(orderfixtures::Sample::Complete),
            orderfixtures::order(orderfixtures::Sample::Complete) };
        orders[0].txtSENAddress = QStringLiteral("1 Elm St");
        orders[1].txtSENAddress = QStringLiteral("2 Pine St");
        orders[0].txtSENCustomer = orders[1].txtSENCustomer = QStringLiteral("Smith");
        for (int trial = 0; trial < trials; ++trial) {
            for (const QString& entry : folderContents().keys())
                QVERIFY(QFile::remove(entry));
            if (existing)
                QVERIFY(writeFile(orderName, fileOf(otherSmith("6/25/2025"))));
            const QList<int> statuses = testsupport::runAtOnce([&](int counter) {
                // Replace only the older order.
                const auto question = [](const QString& prompt, const QString&) {
                    return prompt.contains(QLatin1String("9 Oak Lane"));
                };
                const Sfile::WriteResult result = Sfile::WriteOrderFile(
                    orders[counter], platform::Folder::current(), Sfile::OwnFile(), question);
                return result.notice ? 2 : result.written ? 0 : 1;
            });
            QVERIFY2(statuses.at(0) >= 0 && statuses.at(0) < 2 && statuses.at(1) >= 0 && statuses.at(1) < 2,
                "a message came, or a counter did not end");
            QCOMPARE(statuses.count(0), 1);
            QCOMPARE(folderContents(),
                (QMap<QString, QByteArray> { { orderName, fileOf(orders[statuses.indexOf(0)]) } }));
        }
    }

    void realQuestionBox_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("savedAt");
        QTest::newRow("Escape") << "Escape"
                                << "";
        QTest::newRow("Return, on the default button") << "Return"
                                                       << "";
        QTest::newRow("Cancel clicked") << "Cancel"
                                        << "";
        QTest::newRow("Replace clicked") << "Replace" << orderName;
        QTest::newRow("Alt+S") << "Alt+S" << savedAsName;
    }

    // The clerk sees a real modal box with the warning icon, "Replace", "Save as" with the free
    // name and "Cancel", Cancel the default and the answer to Escape.
    void realQuestionBox()
    {
        QFETCH(QString, how);
        QFETCH(QString, savedAt);
        platform::setChoiceSink({});
        const QByteArray other = fileOf(otherSmith("6/25/2026"));
        QVERIFY(writeFile(orderName, other));
        forms::frmmain* f = orderfixtures::formWithOrder(QStringLiteral("Smith"));
        QVERIFY(f);
        QString title, text, defaultButton, escapeButton;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        const testsupport::ModalAnswer clerk = testsupport::answerModal<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* button : box->buttons())
                buttons.append(button->text());
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
            if (how == QLatin1String("Escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (how == QLatin1String("Return"))
                QTest::keyClick(box, Qt::Key_Return);
            else if (how == QLatin1String("Alt+S")) {
                // A mnemonic reaches only the active window, which a loaded machine may make the
                // box a moment after it shows.
                QVERIFY(QTest::qWaitForWindowActive(box));
                QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
            } else {
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == how)
                        button->click();
                }
            }
        });
        press(f);
        QCOMPARE(title, QStringLiteral("PLX Stemledger"));
        QVERIFY2(text.startsWith(QStringLiteral("The folder \"%1\" already holds the order file \"%2\"")
                                     .arg(m_dir.path(), orderName)),
            qPrintable(text));
        QCOMPARE(icon, QMessageBox::Warning);
        buttons.sort();
        QCOMPARE(buttons, (QStringList { "&Save as 6.25Smith 2.DAT", "Cancel", "Replace" }));
        QCOMPARE(defaultButton, QStringLiteral("Cancel"));
        QCOMPARE(escapeButton, QStringLiteral("Cancel"));
        QMap<QString, QByteArray> expected { { orderName, other } };
        if (!savedAt.isEmpty())
            expected.insert(savedAt, fileOf(f->takeSnapshot()));
        QCOMPARE(folderContents(), expected);
        QCOMPARE(testsupport::prompts(), QStringList());
        QCOMPARE(::frmmain.peek(), f);
    }

    // A regular sender's second order of the day: "Save as" saves it beside the first under the
    // first free name, its customer text unchanged; that file is then the form's own, and the
    // next press writes it again silently while the day and the customer text are those it was
    // saved with. A customer text changed, or the next day, gives the name of the day again.
    void saveAsBesideAnotherOrder()
    {
        const QByteArray other = fileOf(otherSmith("6/25/2026"));
        QVERIFY(writeFile(orderName, other));
        QVERIFY(writeFile(savedAsName, "a note, not an order\r\n"));
        forms::frmmain* f = orderfixtures::formWithOrder(QStringLiteral("Smith"));
        QVERIFY(f);
        testsupport::answerChoicesWith(QStringLiteral("&Save as 6.25Smith 3.DAT"));
        press(f);
        QCOMPARE(testsupport::choices().size(), 1);
        QCOMPARE(testsupport::choices().constFirst().buttons,
            (QStringList { "Replace", "&Save as 6.25Smith 3.DAT", "Cancel" }));
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("Smith"));
        QCOMPARE(orderfixtures::readFile("6.25Smith 3.DAT"), fileOf(f->takeSnapshot()));
        QCOMPARE(f->saveStatus(), QStringLiteral("6.25Smith 3.DAT saved at 2:05 PM"));
        QVERIFY(!f->holdsUnwrittenChanges());

        ui(f)->txtSENAddress->setText(QStringLiteral("14 Main St"));
        press(f);
        QCOMPARE(testsupport::choices().size(), 1);
        QCOMPARE(orderfixtures::readFile("6.25Smith 3.DAT"), fileOf(f->takeSnapshot()));
        QCOMPARE(orderfixtures::readFile(orderName), other);

        ui(f)->txtSENCustomer->setText(QStringLiteral("Smith J"));
        press(f);
        QCOMPARE(testsupport::choices().size(), 1);
        QCOMPARE(orderfixtures::readFile("6.25Smith J.DAT"), fileOf(f->takeSnapshot()));

        testsupport::answerChoicesWith(QStringLiteral("Cancel"));
        ui(f)->txtSENCustomer->setText(QStringLiteral("Smith"));
        press(f);
        QCOMPARE(testsupport::choices().size(), 2);
        QCOMPARE(orderfixtures::readFile(orderName), other);

        testsupport::setNow(QDateTime(QDate(2026, 6, 26), QTime(9, 0)));
        press(f);
        QCOMPARE(testsupport::choices().size(), 2);
        QCOMPARE(orderfixtures::readFile("6.26Smith.DAT"), fileOf(f->takeSnapshot()));
    }

    // "&" in the free name shows as "&&" in the button, so that the button shows the name.
    void ampersandInTheFreeName()
    {
        QVERIFY(writeFile(QStringLiteral("6.25Smith & Co.DAT"), fileOf(otherSmith("6/25/2026"))));
        forms::frmmain* f = orderfixtures::formWithOrder(QStringLiteral("Smith & Co"));
        QVERIFY(f);
        testsupport::answerChoicesWith(QStringLiteral("&Save as 6.25Smith && Co 2.DAT"));
        press(f);
        QCOMPARE(testsupport::choices().size(), 1);
        QCOMPARE(testsupport::choices().constFirst().buttons.value(1),
            QStringLiteral("&Save as 6.25Smith && Co 2.DAT"));
        QCOMPARE(orderfixtures::readFile("6.25Smith & Co 2.DAT"), fileOf(f->takeSnapshot()));
    }

    // Another counter takes the free name between the question and the save: this order takes
    // the next free one, and the other counter's file is kept.
    void freeNameTakenMeanwhile()
    {
        QVERIFY(writeFile(orderName, fileOf(otherSmith("6/25/2026"))));
        OrderSnapshot mine = orderfixtures::order(orderfixtures::Sample::Complete);
        mine.txtSENCustomer = QStringLiteral("Smith");
        const QByteArray theirs = fileOf(otherSmith("6/25/2026")) + "x";
        const auto question = [&](const QString&, const QString&, const QString& freeName) {
            if (!writeFile(freeName, theirs))
                return Sfile::Answer::Keep;
            return Sfile::Answer::SaveAs;
        };
        const Sfile::WriteResult result
            = Sfile::WriteOrderFile(mine, platform::Folder::current(), Sfile::OwnFile(), question);
        QVERIFY(result.written);
        QCOMPARE(result.written->name(), QStringLiteral("6.25Smith 3.DAT"));
        QCOMPARE(orderfixtures::readFile(savedAsName), theirs);
        QCOMPARE(orderfixtures::readFile("6.25Smith 3.DAT"), fileOf(mine));
    }
};

QTEST_MAIN(TestOrderReplace)
#include "tst_orderreplace.moc"
