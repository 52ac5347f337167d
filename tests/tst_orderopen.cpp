/*
 * Drives the order form as a clerk would and checks what opening, clearing, closing and quitting
 * do to it. Sinks installed for each test answer the discard question and, where a test sets one,
 * the choice of file, so the tests run without a person. Orders come from fixtures, go to disk as
 * raw bytes and reach the form through its open command; the result is judged by the form's
 * controls, the file written afterwards, or the messages recorded. A text snapshot of the form,
 * taken before and after a command, shows whether anything changed. The question counter and the
 * answer are shared between the sink and the tests, so a test sets its answer before the command
 * that asks.
 */
#include "forms/formrefs.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "orderforms.h"
#include "platform/session/dialogs.h"
#include "support/clerk.h"
#include "support/orderdir.h"
#include "support/orderentry.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTreeView>
#include <QtTest>

#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::ui;

// Orders read back onto the form: "Open order..." and "New order" (the order put on the form as
// keyed, a file that is not an order file refused with its line and the form unchanged; the form
// as a fresh start leaves it), and the question before an order not yet written is dropped. (The
// reader on its own, without a window: tst_orderread.cpp.)
class TestOrderOpen final : public QObject
{
    Q_OBJECT

    // What a clerk can see of every control of the form, and the window around it.
    static QStringList formState(forms::frmmain* f)
    {
        // The list starts with what belongs to no single control: the title, the focused control
        // and the window size. Two snapshots are equal only if these match too, so a command that
        // moves the focus shows up as a change.
        QStringList state { f->windowTitle(), testsupport::focusName(),
            QString::number(f->size().width()) + QLatin1Char('x') + QString::number(f->size().height()) };
        // Widgets without a name, or with one starting with "qt_", are inner parts that Qt makes
        // for itself. They are skipped, so that the snapshot rests on named controls alone.
        for (QWidget* w : f->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // The status bar's message tells what the program last did, not what the form holds.
            if (w->objectName() == QLatin1String("lblStatusSave"))
                continue;
            QString s = w->objectName() + QLatin1Char(' ') + QLatin1String(w->metaObject()->className());
            // The geometry is relative to the parent widget, and isVisible() is false as soon as a
            // parent is hidden. The last value tells whether a Base brush was set on the control's
            // palette; newOrderIsAFreshStart relies on it for the box that has the focus.
            const QRect g = w->geometry();
            s += QStringLiteral(" %1,%2 %3x%4 shown %5 white %6")
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(w->isVisible())
                     .arg(w->palette().isBrushSet(QPalette::Active, QPalette::Base));
            // The cursor position is part of the state, so setting the same text again can still
            // count as a change if it moves the cursor.
            if (auto* box = qobject_cast<QLineEdit*>(w))
                s += QStringLiteral(" text [%1] cursor %2").arg(box->text()).arg(box->cursorPosition());
            if (auto* box = qobject_cast<QPlainTextEdit*>(w))
                s += QStringLiteral(" text [%1]").arg(box->toPlainText());
            if (auto* combo = qobject_cast<QComboBox*>(w))
                s += QStringLiteral(" index %1 text [%2] entries %3")
                         .arg(combo->currentIndex())
                         .arg(combo->currentText())
                         .arg(combo->count());
            // Push buttons, check boxes and radio buttons all derive from QAbstractButton, so this
            // one branch records the checked state for each of them.
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                s += QStringLiteral(" [%1] checked %2").arg(button->text()).arg(button->isChecked());
            if (auto* label = qobject_cast<QLabel*>(w))
                s += QStringLiteral(" [%1] align %2").arg(label->text()).arg(int(label->alignment()));
            // A list gives only its number of entries. Tests that care about the entries' texts
            // compare them directly.
            if (auto* list = qobject_cast<QListWidget*>(w))
                s += QStringLiteral(" entries %1").arg(list->count());
            state.append(s);
        }
        return state;
    }

    // The subtotal the next item adds to, as the label shows it afterwards.
    static QString subtotalAfterAdding(forms::frmmain* f, const QString& price)
    {
        // Goes through the add button, because the running subtotal shows only in the sum it leads
        // to: if adding 2.5 shows 90, the form was holding 87.5. The call leaves its item on the
        // form, so take any snapshot meant to show the earlier state first.
        ui(f)->txtORDItem->setText(QStringLiteral("Fern"));
        ui(f)->txtORDPrice->setText(price);
        ui(f)->cmdORDaddtolist->click();
        return ui(f)->lblADDSubtotalresult->text();
    }

    // Writes the bytes untranslated, so CR LF and odd bytes reach the disk as given. An existing
    // file is emptied first, and the file is closed when the function returns, before the form
    // reads it.
    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Today's order file of the customer, as "Proccess order" writes it.
    static QByteArray saved(forms::frmmain* f)
    {
        // The name is made from the fixed test date and the customer now on the form, so call this
        // before the customer changes. It is a relative name and depends on the current directory.
        return orderfixtures::readFile(
            orderfile::fileName(testsupport::fixedNow().date(), ui(f)->txtSENCustomer->text()));
    }

    // Lines count from 1, as in the messages: replaced(good, 18, " 5 ") changes index 17. The line
    // must exist. Joining puts CR LF between the lines, and the one added at the end restores the
    // last line end.
    static QByteArray replaced(QByteArray file, int line, const QByteArray& with)
    {
        QList<QByteArray> lines = orderfixtures::lines(file);
        lines[line - 1] = with;
        return lines.join("\r\n") + "\r\n";
    }

    // Lines after the removed one move up by one, so a fault can be reported at a line number
    // different from the one removed.
    static QByteArray removed(QByteArray file, int line)
    {
        QList<QByteArray> lines = orderfixtures::lines(file);
        lines.removeAt(line - 1);
        return lines.join("\r\n") + "\r\n";
    }

    static QByteArray fileOf(const OrderSnapshot& o) { return orderfile::encode(o).bytes; }

    // Started in init() and finished in cleanup(), so that each test has a folder of its own.
    testsupport::OrderDirFixture m_dir;
    // Counts the discard questions asked since init(); the question sink raises it.
    int m_questions = 0;
    // What the question sink answers: true lets the order be dropped. init() does not reset it, so
    // a test that expects a question sets it first.
    bool m_answer = false;

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one, so
    // the counter starts at 0 for every row.
    void init()
    {
        QVERIFY(m_dir.start());
        m_questions = 0;
        // The sink answers in place of a dialog. Another prompt or title ends the program at once,
        // because counting a different question would make the checks on m_questions meaningless.
        platform::setQuestionSink([this](const QString& prompt, const QString& title) {
            ++m_questions;
            if (prompt != QLatin1String("Discard the order on the form?")
                || title != QLatin1String("PLX Stemledger"))
                qFatal("unexpected question %s", qPrintable(prompt));
            return m_answer;
        });
        // No file sink by default: openDialogShowsItsColumnsWhole needs the real dialog, and the
        // tests that choose a file install their own.
        platform::setOpenFileSink({});
    }
    // Runs after a failed test too. The file sinks capture local variables of the test by
    // reference, so they must not outlive it.
    void cleanup()
    {
        m_dir.finish();
        platform::setQuestionSink({});
        platform::setOpenFileSink({});
    }

    // Qt's own file dialog opens wide enough that no column of its detail view is cut, the size
    // ("518 bytes") and the type included.
    void openDialogShowsItsColumnsWhole()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // The names are relative, so the files land in the current directory. The dialog lists
        // m_dir.path(), and the poll below waits for two rows, so both must be the same folder.
        for (const QString& name :
            { QStringLiteral("6.25Smith.DAT"), QStringLiteral("6.25Hernandez-Worthington.DAT") }) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(518, 'x'));
        }
        QStringList cut;
        bool seen = false;
        QTimer poll;
        // The call that opens the dialog blocks until it closes, so the measuring has to run from
        // a timer inside the dialog's own event loop. The timer is connected and started before
        // that call.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* view = dialog ? dialog->findChild<QTreeView*>() : nullptr;
            // The file model fills in the background. Until both files are listed, the handler
            // returns and the next tick tries again.
            if (!view || !view->isVisible() || view->model()->rowCount(view->rootIndex()) < 2)
                return;
            // Gives the dialog time to finish its layout after the rows appear, before any width
            // is measured.
            QTest::qWait(200);
            seen = true;
            const QFontMetrics metrics(view->font());
            // A cell's text stands between margins of the style's own.
            const int margins
                = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
            // Each visible column is measured row by row: the text's width plus margins must fit
            // in the cell. With a style margin of 2, for example, margins is 2 * (2 + 1) = 6
            // pixels.
            for (int column = 0; column < view->header()->count(); ++column) {
                if (view->header()->isSectionHidden(column))
                    continue;
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                    const QModelIndex cell = view->model()->index(row, column, view->rootIndex());
                    int needed = metrics.horizontalAdvance(cell.data().toString()) + margins;
                    // The name column also draws the file's icon, which takes its own width and
                    // another pair of margins.
                    if (column == 0)
                        needed += view->iconSize().width() + margins;
                    if (view->visualRect(cell).width() < needed)
                        cut << cell.data().toString();
                }
            }
            // Every column can be wide enough while the last ones lie outside the view, so the sum
            // of the columns is checked against the visible width as well.
            if (view->header()->length() > view->viewport()->width())
                cut << QStringLiteral("(wider than the view)");
            // Ends the dialog's event loop. The blocked call then returns an empty path, which is
            // what the comparison below expects.
            dialog->reject();
        });
        poll.start(50);
        QCOMPARE(platform::chooseFileToOpen(f, QStringLiteral("Open order"), m_dir.path(),
                     QStringLiteral("Order files (*.DAT);;All files (*)")),
            QString());
        // Without this check, a dialog that closed before it was measured would leave the list of
        // cut texts empty and pass.
        QVERIFY(seen);
        QCOMPARE(cut, QStringList());
    }

    // Opening an order file and pressing "Proccess order" on the same day writes the same bytes;
    // the form shows the order as keyed.
    void openThenSaveWritesTheSameBytes()
    {
        QList<QByteArray> files { orderfixtures::completeOrderFile() };
        // The fixed seed gives the same 120 orders in every run, so a failure can be repeated.
        QRandomGenerator random(625);
        for (int i = 0; i < 120; ++i)
            files.append(fileOf(orderfixtures::randomOrder(random)));
        m_answer = true;
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // The opened file has a name of its own, so that saved() reads what the form wrote and not
        // the copy just put on disk.
        const QString path = m_dir.outerPath() + QStringLiteral("/opened.DAT");
        // Two orders of one customer (an empty one, say) take the same name: the second is saved
        // over the first, once the clerk answers Replace.
        testsupport::answerChoicesWith(QStringLiteral("Replace"));
        // Counts the orders whose name was already taken. The recorded choices add up over the
        // loop, so their number must equal this count after every order: 0 after the first, 1 once
        // a second order meets an existing file.
        qsizetype taken = 0;
        for (const QByteArray& file : files) {
            QVERIFY(writeFile(path, file));
            QVERIFY(f->openOrderFile(path));
            QVERIFY(!f->holdsUnwrittenChanges());
            // Asked before the click, because the click itself creates the file. The bool adds 0
            // or 1.
            taken += QFile::exists(
                orderfile::fileName(testsupport::fixedNow().date(), ui(f)->txtSENCustomer->text()));
            clerk::click(ui(f)->cmdproccess);
            QCOMPARE(testsupport::prompts(), QStringList());
            QCOMPARE(testsupport::choices().size(), taken);
            QCOMPARE(saved(f), file);
        }
    }

    // An orders folder whose name is not UTF-8 ("caf" and the Latin-1 byte of é): Qt's dialog
    // takes its folder as text, so it starts in the path that reaches the folder through the
    // form's handle, lists the folder's files there and opens the one chosen; a message names the
    // folder by its name.
    void openDialogStartsInAFolderNotNamedInUtf8()
    {
        // The folder is built and made as bytes with the POSIX call. A lone 0xE9 byte is not valid
        // UTF-8, so a path held as a QString would not lead back to this folder.
        const QByteArray folder = QFile::encodeName(m_dir.path()) + "/caf\xE9";
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        // QTemporaryDir cannot remove what a QString cannot name.
        const auto removeFolder = qScopeGuard([&folder] {
            // rmdir() removes only an empty folder, so the files go first; unlink() on one that
            // was never written does no harm. The guard also runs when a check fails and returns
            // early.
            for (const char* name : { "/6.20Dubois.DAT", "/6.21Cut.DAT" })
                ::unlink((folder + name).constData());
            ::rmdir(folder.constData());
        });
        // Enters the folder before the form is made, so that the form takes it as its orders
        // folder.
        QCOMPARE(::chdir(folder.constData()), 0);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // A path under /proc/self/fd/ names an open handle by its number. It is plain ASCII
        // whatever the folder is called, so a QString can carry it without loss.
        const QString reach = f->orderFolder().dialogPath();
        QVERIFY(reach.startsWith(QLatin1String("/proc/self/fd/")));
        // The folder's name is no QString: the files are written by its bytes.
        const auto writeIn = [&folder](const char* name, const QByteArray& bytes) {
            FILE* out = std::fopen((folder + '/' + name).constData(), "wb");
            // fclose() is called even when the write fell short, because the result of the write
            // is tested last. Success needs the open, the full write and the close.
            const bool written
                = out && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) == size_t(bytes.size());
            return out && std::fclose(out) == 0 && written;
        };
        QVERIFY(writeIn("6.20Dubois.DAT", orderfixtures::completeOrderFile()));
        QVERIFY(writeIn("6.21Cut.DAT", "cut short"));
        QString startedIn;
        QStringList listed;
        QString choose = QStringLiteral("6.20Dubois.DAT");
        // Lists the folder through the path the form handed over, which proves that Qt can reach
        // the files that way. The choice is captured by reference, so changing it below changes
        // what the next opening returns.
        platform::setOpenFileSink([&](const QString& start, const QString&) {
            startedIn = start;
            listed = QDir(start).entryList({ QStringLiteral("*.DAT") }, QDir::Files, QDir::Name);
            return start + QLatin1Char('/') + choose;
        });
        f->mnuOpenOrder_Click();
        QCOMPARE(startedIn, reach);
        QCOMPARE(listed, (QStringList { "6.20Dubois.DAT", "6.21Cut.DAT" }));
        QCOMPARE(testsupport::prompts(), QStringList());
        // The blanks around the customer's name are part of the order as keyed and must survive
        // the reading.
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("  Ren\u00e9e Dubois "));

        // The second file is not an order. The message must show the folder's real path, with the
        // odd byte spelled as the four characters \xE9 and not as the handle's path, and the form
        // must still hold the first order.
        choose = QStringLiteral("6.21Cut.DAT");
        f->mnuOpenOrder_Click();
        QCOMPARE(testsupport::prompts().size(), 1);
        QVERIFY2(testsupport::prompts().constFirst().contains(
                     m_dir.path() + QStringLiteral("/caf\\xE9/6.21Cut.DAT")),
            qPrintable(testsupport::prompts().constFirst()));
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("  Ren\u00e9e Dubois "));
    }

    void openedOrderBehavesAsKeyed()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        const QString path = m_dir.outerPath() + QStringLiteral("/6.20Dubois.DAT");
        QVERIFY(writeFile(path, orderfixtures::completeOrderFile()));
        // Checks what the form asks the dialog for, the starting folder and the filters, and stops
        // the program if either differs.
        platform::setOpenFileSink([&](const QString& folder, const QString& filters) {
            if (folder != m_dir.path() || filters != QLatin1String("Order files (*.DAT);;All files (*)"))
                qFatal("file dialog in %s with %s", qPrintable(folder), qPrintable(filters));
            return path;
        });
        clerk::click(ui(f)->cmdproccess);
        // Nothing changed since the start: no question.
        QTest::keyClick(f, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_questions, 0);
        QCOMPARE(testsupport::prompts(), QStringList());
        QCOMPARE(orderfixtures::formValues(f).mid(0, 3),
            QStringList({ "6/20/2026", "9:15:00 AM", "  Ren\u00e9e Dubois " }));
        QCOMPARE(ui(f)->txtSENWorkPH->text(), QString());
        // Contact type 2 brings up the florist's name, the wire box and the label for the person
        // spoken to. otherDescriptionShowsWithOther opens an order with type 1 and finds the first
        // two hidden.
        QCOMPARE(ui(f)->cmbcontacttype->currentIndex(), 2);
        QCOMPARE(ui(f)->cmbcontacttype->currentText(), QStringLiteral("Wire in"));
        QCOMPARE(ui(f)->cmbPAYWire->currentIndex(), 1);
        QVERIFY(ui(f)->txtPAYFloristName->isVisible() && ui(f)->cmbPAYWire->isVisible()
            && ui(f)->lblPAYPersonspoke->isVisible());
        // The description belongs to OptCAR9, so with OptCAR3 chosen its box stays hidden. The
        // text from the file is still put into it, so that saving writes it back.
        QVERIFY(ui(f)->OptCAR3->isChecked());
        QVERIFY(!ui(f)->txtCAROther->isVisible() && !ui(f)->lblCAROtherhelp->isVisible());
        QCOMPARE(ui(f)->txtCAROther->toPlainText(), QStringLiteral("Surprise party"));
        // A multi-line box joins its lines with a bare \n, although the file ends them with CR LF.
        QCOMPARE(ui(f)->txtCARCard->toPlainText(), QStringLiteral("Happy birthday, Mary!\nLove, Ren\u00e9e"));
        QVERIFY(ui(f)->chkADDDiscount->isChecked() && ui(f)->txtADDDiscount->isVisible());
        QVERIFY(!ui(f)->chkADDtaxfree->isChecked());
        QCOMPARE(ui(f)->lblADDTaxresult->text(), QStringLiteral(".06 TAX"));
        QCOMPARE(ui(f)->lblADDTaxresult->alignment(), Qt::AlignCenter);
        QCOMPARE(ui(f)->List1->count(), 3);
        // The price is listed as it was keyed, euro sign included.
        QCOMPARE(ui(f)->List2->item(2)->text(), QStringLiteral("\u20ac30"));
        QCOMPARE(f->windowTitle(), QStringLiteral("PLX Stemledger Version " STEMLEDGER_VERSION));
        // 87.5 carried over from the opened order plus 2.5 makes 90, so the opened items count in
        // later sums. This comes last because it adds an item.
        QCOMPARE(subtotalAfterAdding(f, QStringLiteral("2.5")), QStringLiteral("90"));
    }

    void otherDescriptionShowsWithOther()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // Read before the file is opened: an order with a tax text centres this label, as the test
        // above shows, so the designed value can only be had from the untouched form.
        const Qt::Alignment designedTaxAlignment = ui(f)->lblADDTaxresult->alignment();
        // Starts from the complete order and changes what decides visibility: the occasion to
        // OptCAR9, the contact type to 1 and the discount box to off. The discount's own text
        // stays in the file.
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        o.occasion = QStringLiteral("OptCAR9");
        o.cmbcontacttypeListIndex = 1;
        o.chkADDDiscountValue = 0;
        o.lblADDSubtotalresultCaption.clear();
        o.lblADDTaxresultCaption.clear();
        const QString path = m_dir.outerPath() + QStringLiteral("/other.DAT");
        QVERIFY(writeFile(path, fileOf(o)));
        QVERIFY(f->openOrderFile(path));
        QVERIFY(ui(f)->txtCAROther->isVisible() && ui(f)->lblCAROtherhelp->isVisible());
        QVERIFY(!ui(f)->txtPAYFloristName->isVisible() && !ui(f)->cmbPAYWire->isVisible());
        QVERIFY(!ui(f)->txtADDDiscount->isVisible());
        // Hidden is not emptied: the discount text from the file is kept even though the box is
        // off.
        QCOMPARE(ui(f)->txtADDDiscount->text(), QStringLiteral("5"));
        // An empty tax label keeps its designed alignment.
        QCOMPARE(ui(f)->lblADDTaxresult->alignment(), designedTaxAlignment);
    }

    // A file that is not a whole order file: the message names the file, the line and what
    // belongs there, and the form keeps what it held.
    void brokenFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        const QByteArray good = orderfixtures::completeOrderFile();
        const QList<QByteArray> lines = orderfixtures::lines(good);
        QTest::newRow("empty") << QByteArray() << 0 << "an empty file";
        QTest::newRow("cut short in the items")
            << QByteArray(lines.mid(0, 40).join("\r\n") + "\r\n") << 41 << "the file is cut short";
        // The whole file has 54 lines. Dropping ten bytes cuts into the last one, while the next
        // row drops only its CR LF and leaves the text complete.
        QTest::newRow("cut in the middle of a line") << good.left(good.size() - 10) << 54 << "cut short";
        QTest::newRow("last line end missing")
            << good.chopped(2) << 54 << "CR LF at the end of the last line";
        QTest::newRow("LF line ends")
            << QByteArray(good).replace("\r\n", "\n") << 1 << "another program has changed the file";
        QTest::newRow("a lone CR") << replaced(good, 4, "12 Main\rSt") << 4 << "carriage return";
        QTest::newRow("end of the items missing") << removed(good, 41) << 44 << "***END LIST1***";
        QTest::newRow("an extra end of the items among the prices") << QByteArray(
            lines.mid(0, 42).join("\r\n") + "\r\n***END LIST1***\r\n" + lines.mid(42).join("\r\n")
            + "\r\n") << 46 << "as many prices as item descriptions (3, lines 38 to 40)";
        QTest::newRow("a price missing") << removed(good, 43) << 44 << "as many prices as item descriptions";
        QTest::newRow("end of the card missing") << removed(good, 48) << 49 << "***END CARD***";
        QTest::newRow("lines after the end") << QByteArray(good + "more\r\n") << 55 << "***END DIRECTIONS***";
        // Numbers stand in the file with a place for the sign in front and a blank behind, such as
        // " 2 " or "-1 ". The bare digit is refused even though its value is in range.
        QTest::newRow("contact type without its blanks") << replaced(good, 18, "2") << 18 << "Contact type";
        QTest::newRow("contact type with a leading zero") << replaced(good, 18, " 02 ") << 18 << "-1 to 4";
        QTest::newRow("contact type out of range") << replaced(good, 18, " 5 ") << 18 << "-1 to 4";
        // 65538 is 65536 + 2. Cut down to 16 bits it would pass as the valid type 2, so the range
        // must be checked on the full number.
        QTest::newRow("contact type beyond 16 bits") << replaced(good, 18, " 65538 ") << 18 << "-1 to 4";
        QTest::newRow("discount box 2") << replaced(good, 29, " 2 ") << 29 << "\"Discount\", \" 0 \"";
        QTest::newRow("tax free box -1") << replaced(good, 34, "-1 ") << 34 << "\"Tax free\"";
        QTest::newRow("occasion OptCAR0") << replaced(good, 19, "OptCAR0") << 19 << "OptCAR1 to OptCAR9";
        QTest::newRow("start of the sections missing") << removed(good, 37) << 37 << "STARTING MULTI LISTING";
        // "Charl" is five characters, so the bad byte is the sixth. The escape ends after 81
        // because the "s" that follows is not a hex digit.
        QTest::newRow("an undefined byte")
            << replaced(good, 5, "Charl\x81ston") << 5 << "0x81 at character 6";
        // The length is given because the constructor would otherwise stop at the NUL and keep
        // only "Ha".
        QTest::newRow("a NUL byte") << replaced(good, 47, QByteArray("Ha\0ppy", 6)) << 47 << "0x00";
        // 32768 is one more than the longest text a box accepts.
        QTest::newRow("a box text longer than a box holds")
            << replaced(good, 3, QByteArray(32768, 'x')) << 3 << "\"Customer\", at most 32767";
        QTest::newRow("larger than any order file")
            << QByteArray(good + QByteArray(16 * 1024 * 1024, 'x') + "\r\n") << 0 << "larger";
    }

    void brokenFileIsRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QString, expected);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // The form is filled first, so that "unchanged" means a real order was kept and not that
        // an empty form stayed empty.
        orderentry::fillOrder(f, orderfixtures::order(orderfixtures::Sample::Complete));
        const QStringList before = formState(f);
        const QString path = m_dir.outerPath() + QStringLiteral("/broken.DAT");
        QVERIFY(writeFile(path, file));
        QVERIFY(!f->openOrderFile(path));
        QCOMPARE(testsupport::messages().size(), 1);
        const testsupport::Message m = testsupport::messages().constFirst();
        QCOMPARE(m.style, int(platform::vbCritical));
        QCOMPARE(m.title, QStringLiteral("PLX Stemledger"));
        QVERIFY2(m.prompt.contains(QStringLiteral("\"%1\"").arg(path)), qPrintable(m.prompt));
        // Rows about the file as a whole name no line; for them only the text is checked.
        if (line > 0)
            QVERIFY2(m.prompt.contains(QStringLiteral("Line %1: expected ").arg(line)), qPrintable(m.prompt));
        QVERIFY2(m.prompt.contains(expected), qPrintable(m.prompt));
        QVERIFY(m.prompt.endsWith(QLatin1String("The form keeps the order it holds.")));
        QCOMPARE(formState(f), before);
    }

    // A file that cannot be read: the reason, without waiting on it, and the form unchanged.
    void unreadableFileIsRefused_data()
    {
        // The kind tells the test what to put at the path. For "gone" nothing is put there.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder"
                                  << "it is a folder, not a file";
        QTest::newRow("a FIFO") << "fifo"
                                << "it is not a plain file (it is a pipe, a device or a socket)";
        QTest::newRow("gone") << "gone"
                              << "the file no longer exists";
        QTest::newRow("no permission") << "private"
                                       << "the program is not allowed to read it";
    }

    void unreadableFileIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = m_dir.outerPath() + QStringLiteral("/6.25Smith.DAT");
        const QByteArray name = QFile::encodeName(path);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        // Opening a FIFO for reading normally blocks until a writer comes, and here none ever
        // does, so the test finishes only if the form does not wait on it.
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        if (kind == QLatin1String("private")) {
            QVERIFY(writeFile(path, orderfixtures::completeOrderFile()));
            QVERIFY(QFile::setPermissions(path, {}));
        }
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // The form is left untouched here, so the message must say that it holds no order. In
        // brokenFileIsRefused the form is filled and the ending differs.
        const QStringList before = formState(f);
        std::optional<testsupport::FilesAsNobody> asNobody;
        // Root may read a file whatever its mode, so the refusal can only be seen while files are
        // accessed as another user. The switch lasts as long as the object in the optional.
        if (kind == QLatin1String("private") && ::geteuid() == 0) {
            // The folder lets everyone through, so that only the file's own mode refuses.
            QCOMPARE(::chmod(QFile::encodeName(m_dir.outerPath()).constData(), 0711), 0);
            asNobody.emplace();
            if (!asNobody->active())
                QSKIP("root reads a file whatever its mode, and cannot read as another user here");
            struct stat st
            {
            };
            // Reaching the file's entry as the other user shows that the folders on the way are
            // open to it, so the refusal below comes from the file itself.
            QCOMPARE(::stat(name.constData(), &st), 0);
        }
        QVERIFY(!f->openOrderFile(path));
        // Gives back the usual access before the checks, and so before the fixture clears up its
        // folders.
        asNobody.reset();
        QCOMPARE(testsupport::messages().size(), 1);
        QCOMPARE(testsupport::messages().constFirst().prompt,
            QStringLiteral("The order file \"%1\" could not be opened: %2.\n\nThe form holds no order: it is "
                           "as a fresh start leaves it.")
                .arg(path, reason));
        QCOMPARE(testsupport::messages().constFirst().style, int(platform::vbCritical));
        QCOMPARE(formState(f), before);
    }

    // "New order" gives the form exactly as a fresh start does, the lists and the subtotal too;
    // an open preview stays as it was.
    void newOrderIsAFreshStart()
    {
        // Taken from one fresh form and compared with a second one after it was used. The snapshot
        // therefore holds only values that are the same for any fresh form.
        const QStringList fresh = formState(testsupport::freshOrderForm());
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        orderentry::fillOrder(f, orderfixtures::order(orderfixtures::Sample::Complete));
        clerk::click(ui(f)->OptCAR9);
        clerk::click(ui(f)->Option2);
        clerk::pick(ui(f)->cmbcontacttype, 3);
        clerk::click(ui(f)->chkADDtaxfree);
        ui(f)->txtORDItem->setText(QStringLiteral("half typed"));
        // Adding 5 shows 5, so the items put on by fillOrder had not entered the running subtotal.
        // From here it holds an amount of its own.
        QVERIFY(subtotalAfterAdding(f, QStringLiteral("5")) == QStringLiteral("5"));
        ui(f)->cmdreset->click();
        // Changes the title too, so that New order has to restore it for the snapshots to match.
        f->setWindowTitle(QStringLiteral("Version " STEMLEDGER_VERSION));
        clerk::click(ui(f)->cmdprint);
        QWidget* preview = ::frmPicture.peek();
        QVERIFY(preview && preview->isVisible());
        const QString previewTitle = preview->windowTitle();
        // The preview has taken the front. The form must be the active window again before a box
        // can have the focus and the brush that goes with it.
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        ui(f)->txtSENCustomer->setFocus();
        QVERIFY(ui(f)->txtSENCustomer->palette().isBrushSet(QPalette::Active, QPalette::Base));
        // Guards the comparison below: if the two states were already equal, it would prove
        // nothing about New order.
        QVERIFY(formState(f) != fresh);

        m_answer = true;
        ui(f)->mnuNewOrder->trigger();
        QCOMPARE(m_questions, 1);
        QCOMPARE(formState(f), fresh);
        // Adding 2 must show exactly 2. Any amount left over from the earlier order would show
        // here, though no control displays it beforehand.
        QCOMPARE(subtotalAfterAdding(f, QStringLiteral("2")), QStringLiteral("2"));
        QCOMPARE(::frmPicture.peek(), preview);
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->windowTitle(), previewTitle);
    }

    // The question before an order not yet written is dropped, both answers; none where the
    // order was written or is as it started.
    void questionBeforeDiscarding_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("answer");
        QTest::newRow("New order, No") << "new" << false;
        QTest::newRow("New order, Yes") << "new" << true;
        QTest::newRow("Open order, No") << "open" << false;
        QTest::newRow("Open order, Yes") << "open" << true;
    }

    void questionBeforeDiscarding()
    {
        QFETCH(QString, command);
        QFETCH(bool, answer);
        const QString path = m_dir.outerPath() + QStringLiteral("/earlier.DAT");
        QVERIFY(writeFile(path, orderfixtures::completeOrderFile()));
        platform::setOpenFileSink([&](const QString&, const QString&) { return path; });
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // Uses the shortcuts, so the path from the key to the command is tested as well.
        const auto run = [&] {
            QTest::keyClick(f, command == QLatin1String("new") ? Qt::Key_N : Qt::Key_O, Qt::ControlModifier);
        };
        clerk::type(ui(f)->txtSENCustomer, QStringLiteral("Jones"));
        // Taken after the typing, so that answering No can be checked down to the cursor position.
        const QStringList typed = formState(f);
        m_answer = answer;
        run();
        QCOMPARE(m_questions, 1);
        // After No, the order is written and the command run again. The count staying at 1 shows
        // that it went through without asking, so both answers arrive at the same state below.
        if (!answer) {
            QCOMPARE(formState(f), typed);
            // Once written, nothing is lost: no question.
            clerk::click(ui(f)->cmdproccess);
            run();
            QCOMPARE(m_questions, 1);
        }
        // New order leaves the customer empty, and Open order shows the one from the file.
        QCOMPARE(ui(f)->txtSENCustomer->text(),
            command == QLatin1String("new") ? QString() : QStringLiteral("  Ren\u00e9e Dubois "));
        // As it started or was opened: no question either.
        run();
        QCOMPARE(m_questions, 1);
    }

    // Closing the order form with an order not yet written asks the same question: No keeps the
    // window open with the order, Yes closes it, also while the preview stays open. A form whose
    // order was written, or that is as it started, closes without a word.
    void closingAsksBeforeDiscarding()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        clerk::type(ui(f)->txtSENCustomer, QStringLiteral("Jones"));
        ui(f)->cmdprint->click();
        // A QPointer turns null when its widget is deleted, so the later check also catches a
        // preview destroyed together with the form.
        const QPointer<QWidget> preview = ::frmPicture.peek();
        QVERIFY(preview && preview->isVisible());
        m_answer = false;
        // close() returns false when the window refuses to close, which is how the answer No shows
        // here.
        QVERIFY(!f->close());
        QCOMPARE(m_questions, 1);
        QVERIFY(f->isVisible());
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("Jones"));
        m_answer = true;
        QVERIFY(f->close());
        QCOMPARE(m_questions, 2);
        QVERIFY(preview && preview->isVisible());
        preview->close();

        f = testsupport::freshOrderForm();
        QVERIFY(f);
        clerk::type(ui(f)->txtSENCustomer, QStringLiteral("Jones"));
        clerk::click(ui(f)->cmdproccess);
        QVERIFY(f->close());
        f = testsupport::freshOrderForm();
        QVERIFY(f);
        QVERIFY(f->close());
        // The count is still 2: neither the written order nor the untouched form caused a
        // question.
        QCOMPARE(m_questions, 2);
    }

    // The menu bar stands above the client area and the status bar, as high as the menu bar,
    // below it; the client area keeps its size, and every control its place in it; the keyboard
    // reaches the menu.
    void menuBarAboveTheClientArea()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QCOMPARE(f->menuBar(), ui(f)->menubar);
        QCOMPARE(ui(f)->menubar->geometry().top(), 0);
        // Sizes are worked out from the menu bar's height, which depends on the style. With a
        // height of 22 the client area starts at 22, the status bar at 22 + 705 = 727, and the
        // window is 705 + 44 = 749 high.
        QCOMPARE(ui(f)->clientArea->geometry(), QRect(0, ui(f)->menubar->height(), 568, 705));
        QCOMPARE(f->statusBar(), ui(f)->statusbar);
        QCOMPARE(ui(f)->statusbar->height(), ui(f)->menubar->height());
        QCOMPARE(ui(f)->statusbar->geometry(),
            QRect(0, ui(f)->menubar->height() + 705, 568, ui(f)->menubar->height()));
        QCOMPARE(f->size(), QSize(568, 705 + 2 * ui(f)->menubar->height()));
        // Positions are mapped into the client area, so they do not depend on the height of the
        // menu bar.
        QCOMPARE(ui(f)->frmSEN->mapTo(ui(f)->clientArea, QPoint(0, 0)), QPoint(1, 0));
        QCOMPARE(ui(f)->cmdreset->mapTo(ui(f)->clientArea, QPoint(0, 0)), QPoint(456, 450));
        QCOMPARE(ui(f)->mnuFile->title(), QStringLiteral("&File"));
        QList<QAction*> commands;
        // Separators are actions too, and are left out so that only the order of the commands is
        // compared.
        for (QAction* a : ui(f)->mnuFile->actions()) {
            if (!a->isSeparator())
                commands.append(a);
        }
        QCOMPARE(commands,
            QList<QAction*>({ ui(f)->mnuNewOrder, ui(f)->mnuOpenOrder, ui(f)->mnuRepeatOrder,
                ui(f)->mnuPrintTicket, ui(f)->mnuCardCharged, ui(f)->mnuDeliveries, ui(f)->mnuReminders,
                ui(f)->mnuCardNumbers, ui(f)->mnuOrdersFolder, ui(f)->mnuShopSettings, ui(f)->mnuQuit }));
        // The letter after & selects the command while the menu is open, and no two commands here
        // share one. "Repeat order" has R, so "Reminders" uses m, although Ctrl+R belongs to
        // "Reminders".
        QCOMPARE(ui(f)->mnuNewOrder->text(), QStringLiteral("&New order"));
        QCOMPARE(ui(f)->mnuOpenOrder->text(), QStringLiteral("&Open order..."));
        QCOMPARE(ui(f)->mnuPrintTicket->text(), QStringLiteral("&Print ticket..."));
        QCOMPARE(ui(f)->mnuDeliveries->text(), QStringLiteral("&Deliveries..."));
        QCOMPARE(ui(f)->mnuRepeatOrder->text(), QStringLiteral("&Repeat order"));
        QCOMPARE(ui(f)->mnuReminders->text(), QStringLiteral("Re&minders..."));
        QCOMPARE(ui(f)->mnuCardCharged->text(), QStringLiteral("Card c&harged..."));
        QCOMPARE(ui(f)->mnuCardNumbers->text(), QStringLiteral("Card n&umbers..."));
        QCOMPARE(ui(f)->mnuReminders->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
        QCOMPARE(ui(f)->mnuOrdersFolder->text(), QStringLiteral("Orders fo&lder..."));
        QCOMPARE(ui(f)->mnuQuit->text(), QStringLiteral("&Quit"));
        QCOMPARE(ui(f)->mnuQuit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        QCOMPARE(ui(f)->mnuShopSettings->text(), QStringLiteral("&Shop settings..."));
        QCOMPARE(ui(f)->mnuNewOrder->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(ui(f)->mnuOpenOrder->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(ui(f)->mnuPrintTicket->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(ui(f)->mnuDeliveries->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
        // F10 and Alt+F must each open the File menu. It is hidden after each key, so that the
        // second one starts from a closed menu.
        for (const int key : { int(Qt::Key_F10), int(Qt::Key_F) }) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                key == Qt::Key_F ? Qt::AltModifier : Qt::NoModifier);
            QTRY_VERIFY(ui(f)->mnuFile->isVisible());
            ui(f)->mnuFile->hide();
            QTRY_VERIFY(!ui(f)->mnuFile->isVisible());
        }
    }

    // "Quit" (Ctrl+Q) ends the program as closing the window does: after the question when the
    // form holds an order not yet written, and No keeps the window and the order.
    void quitAsksFirst()
    {
        // Quitting deletes the form, and the QPointer then becomes null. The deletion comes
        // through the event loop, which is why the checks for it wait with QTRY_VERIFY.
        QPointer<forms::frmmain> f = testsupport::freshOrderForm();
        QVERIFY(f);
        QTest::keyClick(f, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(m_questions, 0);
        QTRY_VERIFY(!f);

        f = testsupport::freshOrderForm();
        QVERIFY(f);
        // Text set by the program counts as an unwritten change just as typed text does.
        ui(f)->txtSENCustomer->setText(QStringLiteral("Smith"));
        m_answer = false;
        QTest::keyClick(f, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(m_questions, 1);
        QVERIFY(f && f->isVisible());
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("Smith"));
        m_answer = true;
        // The second attempt goes through the menu action and not the key, so both ways are seen
        // to ask.
        ui(f)->mnuQuit->trigger();
        QCOMPARE(m_questions, 2);
        QTRY_VERIFY(!f);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc file below must be included
// after the class, because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(TestOrderOpen)
#include "tst_orderopen.moc"
