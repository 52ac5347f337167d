// What a clerk waits for in a big orders folder, each against its floor measured in the same run,
// interleaved (one run of the program's, one of the floor's), in milliseconds unless said: the
// median, the spread (lowest-highest) and the number of runs. The folders come from
// makeorders; bigfolder.sh runs every mode on them.
//
//   bigfolder memory FOLDER     the program's VmRSS and VmHWM once the index is complete
//                                     and the lookup prepared (one figure per process)
//   bigfolder day FOLDER        Ctrl+D to the painted day list and Alt+Right, against a
//                                     new table with the same cells and refilling it
//   bigfolder save FOLDER EMPTY "Proccess order" of 10 items (the save alone) in FOLDER,
//                                     against the same save in EMPTY
//   bigfolder typing FOLDER     a key into "Customer" to its repaint, the list closed and
//                                     open, against a bare QLineEdit (and one with a ten-row
//                                     QCompleter popup)
//   bigfolder listing FOLDER    the first listing against reading the files' bytes on the
//                                     same number of threads; the listing after a change notice
//                                     against reading that one file again; a key typed during the
//                                     listing (95th percentile) against a bare QLineEdit
//   bigfolder close FOLDER      the end of the index in the middle of its first scan
#include "forms/formrefs.h"
#include "forms/frmdeliveries.h"
#include "forms/frmmain.h"
#include "modules/orderindex.h"
#include "modules/orderssession.h"
#include "modules/sfile.h"
#include "orderfile/orderfile.h"
#include "platform/controls/font.h"
#include "platform/core/clock.h"
#include "platform/core/ordersfolder.h"
#include "support/testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <QStringListModel>
#include <QTableWidget>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <sys/stat.h>

namespace {

using Clock = std::function<void()>;

// The windows' orders session, as main() makes it.
OrdersSession* session = nullptr;

// Needs the session that main() sets before it chooses a mode. listing() and closing() time
// indexes of their own instead, so that they can start or end one at will.
orderindex::OrderIndex& programIndex()
{
    return session->index();
}

// Wall time on the calling thread: 1,500,000 ns comes back as 1.5. Work that run hands to other
// threads counts only as far as run waits for it.
double msOf(const Clock& run)
{
    QElapsedTimer t;
    t.start();
    run();
    return t.nsecsElapsed() / 1e6;
}

// The times of one side of a comparison, in milliseconds and in the order they were taken. The
// statistics sort a copy, so that order stays as it was, and they give 0 when there are no runs.
struct Figure
{
    QList<double> runs;
    double median() const
    {
        QList<double> s = runs;
        std::sort(s.begin(), s.end());
        // The middle value, or the upper of the two middle ones, without averaging: 20 runs give
        // index 10, the eleventh smallest.
        return s.isEmpty() ? 0 : s.at(s.size() / 2);
    }
    double percentile(double p) const
    {
        QList<double> s = runs;
        std::sort(s.begin(), s.end());
        // The index is the share of the count, rounded down: 0.95 of 150 runs is 142.5, so index
        // 142. The bound keeps p = 1 on the last element instead of one past it.
        return s.isEmpty() ? 0 : s.at(std::min<qsizetype>(s.size() - 1, qsizetype(s.size() * p)));
    }
    double low() const { return runs.isEmpty() ? 0 : *std::min_element(runs.cbegin(), runs.cend()); }
    double high() const { return runs.isEmpty() ? 0 : *std::max_element(runs.cbegin(), runs.cend()); }
};

// Prints one comparison, the ratio being program over floor: 3 ms against 2 ms reads 1.50x. A
// floor of 0 prints a ratio of 0 instead of dividing. The run count is the program's; the floor
// may have another, as the keys typed during a listing do.
void report(const char* what, const Figure& program, const Figure& floor, bool p95 = false)
{
    const double a = p95 ? program.percentile(0.95) : program.median();
    const double b = p95 ? floor.percentile(0.95) : floor.median();
    std::printf("%-34s %9.3f ms (%.3f-%.3f)  floor %9.3f ms (%.3f-%.3f)  %5.2fx  %lld runs%s\n", what, a,
        program.low(), program.high(), b, floor.low(), floor.high(), b > 0 ? a / b : 0,
        static_cast<long long>(program.runs.size()), p95 ? "  (95th percentile)" : "");
    // Flushed line by line, so that finished figures are seen at once through a pipe or in a log
    // while a long mode goes on.
    std::fflush(stdout);
}

// Runs the program's and the floor's turns one after the other.
void interleaved(int runs, const Clock& program, const Clock& floor, Figure& p, Figure& f)
{
    // Taking turns spreads a slow change in the machine's load or caches over both sides, where
    // two separate blocks would put it on one of them.
    for (int i = 0; i < runs; ++i) {
        p.runs.append(msOf(program));
        f.runs.append(msOf(floor));
    }
}

// Polls done while running this thread's event loop, which queued signals from other threads need
// in order to arrive; a plain sleep would hold them back. It returns in the same way when ms has
// run out, so a caller that must know which it was has to test again.
void waitFor(const std::function<bool()>& done, int ms = 600000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The index complete and the lookup prepared from it (the global pool idle).
void settle()
{
    waitFor([] { return programIndex().isComplete(); });
    waitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; });
    // An idle pool may just mean that the work has not been queued yet. These 300 ms of event
    // handling let late events start it, and the second wait then sees it through.
    QTest::qWait(300);
    waitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; });
}

// Shows the order form and waits until it is on the screen, so that its first showing is over
// before a mode starts timing.
forms::frmmain* openForm()
{
    forms::frmmain* form = frmmain.get();
    form->Show();
    (void)QTest::qWaitForWindowExposed(form);
    return form;
}

// Reads one figure of this process from the kernel's status text. The field is given with its
// colon: for "VmRSS:" the line "VmRSS:   123456 kB" is cut after the field, trimmed and split at
// the space, giving 123456. The result is -1 when the file can't be opened or has no such line.
qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

int memory()
{
    openForm();
    settle();
    const orderindex::OrderIndex& index = programIndex();
    // With TRIM set in the environment, the heap's free pages go back to the system first, so
    // VmRSS leaves out memory that the allocator was merely holding. VmHWM is the peak and does
    // not fall with it.
    if (qEnvironmentVariableIsSet("TRIM"))
        ::malloc_trim(0);
    std::printf("orders %lld  VmRSS %lld kB  VmHWM %lld kB  index records and tables %lld bytes\n",
        static_cast<long long>(index.store().size()), static_cast<long long>(statusKb("VmRSS:")),
        static_cast<long long>(statusKb("VmHWM:")), static_cast<long long>(index.store().bytes()));
    return 0;
}

// The day with the most deliveries in the folder's year.
QDate busiestDay()
{
    const orderindex::Store& store = programIndex().store();
    QDate best;
    // Starting below zero makes the first day win even with no deliveries, so the result is a
    // valid date for an empty store too. The strict comparison below keeps the earliest of equal
    // days.
    qsizetype most = -1;
    for (QDate d(2025, 6, 26); d <= QDate(2026, 6, 29); d = d.addDays(1)) {
        const qsizetype n = store.on(orderindex::Store::Day::Delivered, qint32(d.toJulianDay())).size();
        if (n > most) {
            most = n;
            best = d;
        }
    }
    return best;
}

// Copies the texts out, so that they outlast the window the table belongs to. A cell without an
// item becomes an empty string, which keeps the later cells of the row in their columns.
QList<QStringList> cellsOf(QTableWidget* table)
{
    QList<QStringList> cells;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c)
            row.append(table->item(r, c) ? table->item(r, c)->text() : QString());
        cells.append(row);
    }
    return cells;
}

// The plain work that a filled table costs: one new item per cell, then the columns fitted. The
// table owns its items and deletes the one it replaces, so the same table can be filled again and
// again. The column count is left to the caller.
void fill(QTableWidget* table, const QList<QStringList>& cells)
{
    table->setRowCount(int(cells.size()));
    for (int r = 0; r < cells.size(); ++r) {
        for (int c = 0; c < cells.at(r).size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(cells.at(r).at(c)));
    }
    table->resizeColumnsToContents();
}

// Two comparisons on the busiest day: opening the day list, and moving between that day and the
// next. The cells are first read from the program's own window, so that the floor tables show the
// same texts.
int day()
{
    forms::frmmain* form = openForm();
    settle();
    const QDate busiest = busiestDay();
    // The clock stands at 9:00 on the busiest day before the list is first opened, because the
    // cells read from it below are taken as that day's.
    platform::clock::setNowSource([busiest] { return QDateTime(busiest, QTime(9, 0)); });
    const auto open = [form] {
        form->mnuDeliveries_Click();
        forms::frmDeliveries* d = frmDeliveries.peek();
        // repaint() paints before it returns, while update() would leave the painting to a later
        // event, outside the timed call.
        d->repaint();
        return d;
    };
    forms::frmDeliveries* d = open();
    auto* table = d->findChild<QTableWidget*>(QStringLiteral("tblOrders"));
    const QList<QStringList> today = cellsOf(table);
    d->cmdNextDay_Click();
    const QList<QStringList> tomorrow = cellsOf(table);
    d->close();
    QCoreApplication::processEvents();
    std::printf("busiest day %s: %lld orders, the next %lld\n", qPrintable(busiest.toString(Qt::ISODate)),
        static_cast<long long>(today.size()), static_cast<long long>(tomorrow.size()));

    Figure ctrlD, newTable;
    interleaved(
        20,
        [&] {
            // The close and the events after it are inside the timed run on both sides, so the
            // ratio compares the same stretch of a window's life.
            forms::frmDeliveries* w = open();
            w->close();
            QCoreApplication::processEvents();
        },
        [&] {
            auto* t = new QTableWidget;
            t->setAttribute(Qt::WA_DeleteOnClose);
            // Set before fill(), which sets the number of rows but not of columns.
            t->setColumnCount(10);
            t->resize(900, 400);
            fill(t, today);
            t->show();
            t->repaint();
            t->close();
            QCoreApplication::processEvents();
        },
        ctrlD, newTable);
    report("Ctrl+D to the painted day list", ctrlD, newTable);

    d = open();
    table = d->findChild<QTableWidget*>(QStringLiteral("tblOrders"));
    QTableWidget floor;
    floor.setColumnCount(10);
    floor.resize(900, 400);
    floor.show();
    (void)QTest::qWaitForWindowExposed(&floor);
    Figure altRight, refill;
    // Both sides go to and fro in step: the first run shows the next day, the second the busiest
    // day again, and so on. Each side has its own flag because each flips it in its own turn; with
    // a shared one, the program and the floor would show different days in the same round.
    bool forward = true;
    bool floorForward = true;
    interleaved(
        20,
        [&] {
            if (forward)
                d->cmdNextDay_Click();
            else
                d->cmdPreviousDay_Click();
            forward = !forward;
            d->repaint();
        },
        [&] {
            fill(&floor, floorForward ? tomorrow : today);
            floorForward = !floorForward;
            floor.repaint();
        },
        altRight, refill);
    report("Alt+Right to the painted day", altRight, refill);
    return 0;
}

// An order whose sums agree: ten items at 25 make the subtotal of 250, and 265 is that plus six
// per cent. The number n goes into the customer's name, so that orders made one after the other
// differ.
OrderSnapshot tenItems(int n)
{
    OrderSnapshot o;
    o.txtSENDate = QStringLiteral("6/25/2026");
    o.txtSENTime = QStringLiteral("10:00:00 AM");
    o.txtSENCustomer = QStringLiteral("Bench Customer %1").arg(n);
    o.txtSENAddress = QStringLiteral("12 Oak St");
    o.txtSENCity = QStringLiteral("Charleston");
    o.txtSENState = QStringLiteral("WV");
    o.txtSENZip = QStringLiteral("25301");
    o.txtSENHomePH = QStringLiteral("304-555-0100");
    o.txtPAYccnumber = QStringLiteral("4111 1111 1111 1111");
    o.txtPAYexpdate = QStringLiteral("09/27");
    o.cmbcontacttypeListIndex = 1;
    o.occasion = QStringLiteral("OptCAR3");
    o.txtDELDevliverto = QStringLiteral("Mary Smith");
    o.txtDELAddress = QStringLiteral("9 Elm St");
    o.txtDELDDate = QStringLiteral("6/26/2026");
    o.txtDELDTime = QStringLiteral("2:15 PM");
    for (int i = 0; i < 10; ++i) {
        o.List1.append(QStringLiteral("Dozen red roses %1").arg(i));
        o.List2.append(QStringLiteral("25"));
    }
    o.lblADDSubtotalresultCaption = QStringLiteral("250");
    o.txtADDTotal = QStringLiteral("265");
    return o;
}

// Times WriteOrderFile on both folders in turn, without the form. The files it makes are removed
// at the end, after the last timed save, so the removals don't fall between the measurements.
int save(const QString& big, const QString& empty)
{
    // The program as it runs: its index on the big folder, following it.
    session->startIndex();
    // The first scan has to be over before a save is timed, or its reading would compete with the
    // saves.
    settle();
    const platform::Folder bigFolder = platform::Folder::open(QFile::encodeName(big));
    const platform::Folder emptyFolder = platform::Folder::open(QFile::encodeName(empty));
    // Answers no to whatever WriteOrderFile asks through it, so that a run needs nobody at the
    // keyboard.
    const auto never = [](const QString&, const QString&) { return false; };
    QStringList written;
    int n = 0;
    // n goes up with every save, whichever folder it is for: the big folder gets orders 0, 2, 4
    // and so on to 58, the empty one 1, 3, 5 to 59. The name to remove later is taken from the
    // result, since it is the writer that settles it.
    const auto saveInto = [&](const platform::Folder& folder, const QString& path) {
        const Sfile::WriteResult r = Sfile::WriteOrderFile(tenItems(n++), folder, Sfile::OwnFile(), never);
        if (r.written)
            written.append(path + QLatin1Char('/') + r.written->name());
    };
    Figure inBig, inEmpty;
    for (int i = 0; i < 30; ++i) {
        inBig.runs.append(msOf([&] { saveInto(bigFolder, big); }));
        inEmpty.runs.append(msOf([&] { saveInto(emptyFolder, empty); }));
        // Events that the saves caused are handled here, between the timed calls, instead of
        // piling up until the end.
        QCoreApplication::processEvents();
    }
    report("\"Proccess order\", the save alone", inBig, inEmpty);
    for (const QString& path : std::as_const(written))
        QFile::remove(path);
    return 0;
}

// A letter and its erasure into a box, each to its repaint.
double keyAndBack(QWidget* target, QWidget* box)
{
    // Two keys are timed and the sum halved, so the result is the mean for one key. The Backspace
    // puts the text back, which gives every run the same start. With a list open the keys go to
    // the popup, as target, while the repaint is still that of the box.
    return msOf([&] {
        QTest::keyClick(target, Qt::Key_T);
        box->repaint();
        QTest::keyClick(target, Qt::Key_Backspace);
        box->repaint();
    }) / 2;
}

int typing()
{
    forms::frmmain* form = openForm();
    settle();
    QLineEdit* box = testsupport::ui(form)->txtSENCustomer;
    form->activateWindow();
    box->setFocus();
    // Three letters stand in the box before the timing starts, so the timed T makes "Smit" and the
    // Backspace returns to "Smi".
    QTest::keyClicks(box, QStringLiteral("Smi"));
    std::printf("typed \"Smi\": %s\n", qPrintable(form->statusBar()->currentMessage()));
    QLineEdit bare;
    // The same size as the form's box, so that both repaint an equal area.
    bare.resize(box->size());
    bare.show();
    (void)QTest::qWaitForWindowExposed(&bare);
    QTest::keyClicks(&bare, QStringLiteral("Smi"));
    Figure closed, bareFigure;
    for (int i = 0; i < 200; ++i) {
        // Both windows stay open and take turns, so each has to get the focus back before its
        // keys. This is done outside the timed call.
        form->activateWindow();
        box->setFocus();
        closed.runs.append(keyAndBack(box, box));
        bare.activateWindow();
        bare.setFocus();
        bareFigure.runs.append(keyAndBack(&bare, &bare));
    }
    report("a key into \"Customer\", list closed", closed, bareFigure);

    // The list open, against a QLineEdit with a ten-row QCompleter popup.
    QLineEdit withList;
    QStringList rows;
    for (int i = 0; i < 10; ++i)
        rows.append(
            QStringLiteral("Smith %1, 12 Oak St, Charleston, 304-555-01%2 (6/24/2026)").arg(i).arg(i));
    auto* completer = new QCompleter(rows, &withList);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Unfiltered, so that the popup keeps its ten rows whatever the text is; a filtering one could
    // shrink or close when the T arrives.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setMaxVisibleItems(10);
    withList.setCompleter(completer);
    withList.resize(box->size());
    withList.show();
    (void)QTest::qWaitForWindowExposed(&withList);
    Figure open, openFloor;
    for (int i = 0; i < 100; ++i) {
        form->activateWindow();
        box->setFocus();
        // The Down key is what asks for the list. If no popup comes up, the keys below go to the
        // box itself.
        QTest::keyClick(box, Qt::Key_Down);
        QWidget* popup = QApplication::activePopupWidget();
        open.runs.append(keyAndBack(popup ? popup : box, box));
        // Hidden again, so that the next turn starts with the list closed and the popup found for
        // the floor is the floor's own.
        if (QWidget* p = QApplication::activePopupWidget())
            p->hide();
        withList.activateWindow();
        withList.setFocus();
        withList.setText(QStringLiteral("Smi"));
        // setText() is not typing and brings up no completions, so the popup is asked for here.
        completer->complete();
        QWidget* floorPopup = QApplication::activePopupWidget();
        openFloor.runs.append(keyAndBack(floorPopup ? floorPopup : &withList, &withList));
        if (QWidget* p = QApplication::activePopupWidget())
            p->hide();
    }
    report("a key into \"Customer\", list open", open, openFloor);
    return 0;
}

// The names stay the raw bytes the directory holds, in its own order, without a decoding that
// might not lead back to the same bytes.
QByteArrayList orderNames(const QString& folder)
{
    QByteArrayList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    while (const dirent* e = ::readdir(dir)) {
        if (orderindex::isOrderFileName(e->d_name))
            names.append(e->d_name);
    }
    ::closedir(dir);
    return names;
}

// Three comparisons in turn: whole first listings, a save noticed by a living index, and the named
// refresh alone. The folder must hold at least one order file, because the last two work on the
// first name found.
int listing(const QString& folder)
{
    const platform::Folder handle = platform::Folder::open(QFile::encodeName(folder));
    const QByteArrayList names = orderNames(folder);
    const int threads = orderindex::scanWorkers();
    const auto readBytes = [&] {
        // The workers share one counter. fetch_add hands each position to a single worker, so no
        // file is read twice: with 10 names and 4 workers, positions 0 to 9 are read, and each
        // worker stops at its first number from 10 up.
        std::atomic<qsizetype> next { 0 };
        const auto work = [&] {
            for (qsizetype i; (i = next.fetch_add(1)) < names.size();)
                (void)platform::readFileAt(handle.descriptor(), names.at(i), orderfile::MaxFileSize);
        };
        // A pool of its own, made anew for each pass, so the start of its threads is part of the
        // floor. It must be waited for before the pass returns, since the workers use the counter
        // by reference.
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        // Counts from 1 because the calling thread works too: 4 threads are 3 from the pool and
        // this one.
        for (int t = 1; t < threads; ++t)
            pool.start(work);
        work();
        pool.waitForDone();
    };
    // One untimed pass brings the files into the system's cache. Without it the first listing
    // could pay for the disk while the floor after it read from memory.
    readBytes();
    Figure first, bytes;
    QLineEdit bare;
    bare.show();
    (void)QTest::qWaitForWindowExposed(&bare);
    Figure keysDuring, keysIdle;
    for (int i = 0; i < 3; ++i) {
        first.runs.append(msOf([&] {
            orderindex::OrderIndex index;
            index.setFolder(handle);
            while (!index.isComplete()) {
                // At most about 5 ms of events between key presses, so that keys are sampled all
                // through the listing. The index is made and destroyed within the timed call.
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                keysDuring.runs.append(keyAndBack(&bare, &bare));
            }
        }));
        bytes.runs.append(msOf(readBytes));
        for (int k = 0; k < 50; ++k)
            keysIdle.runs.append(keyAndBack(&bare, &bare));
    }
    std::printf("%lld order files, %d threads\n", static_cast<long long>(names.size()), threads);
    report("the first listing", first, bytes);
    report("a key during the listing", keysDuring, keysIdle, true);

    orderindex::OrderIndex index;
    index.setFolder(handle);
    waitFor([&] { return index.isComplete(); });
    const QByteArray name = names.first();
    const QString path = folder + QLatin1Char('/') + QFile::decodeName(name);
    QFile original(path);
    (void)original.open(QIODevice::ReadOnly);
    // Kept so that the saves below write the same bytes again and leave the order's content as it
    // was.
    const QByteArray bytesOfFile = original.readAll();
    original.close();
    Figure again, oneFile;
    const std::shared_ptr<orderindex::FolderSource> source = orderindex::localSource(handle);
    for (int i = 0; i < 10; ++i) {
        // A new flag for each run, connected before the save so that the change can't be missed.
        // The connection is cut after the timing because the lambda refers to this flag, which
        // ends with the loop's turn while the index lives on.
        bool changed = false;
        const QMetaObject::Connection c
            = QObject::connect(&index, &orderindex::OrderIndex::changed, [&changed] { changed = true; });
        again.runs.append(msOf([&] {
            // Saved as a save does: a temporary renamed over the name.
            QFile temporary(path + QStringLiteral(".tmp"));
            (void)temporary.open(QIODevice::WriteOnly);
            temporary.write(bytesOfFile);
            temporary.close();
            ::rename(
                QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData());
            waitFor([&] { return changed; });
        }));
        QObject::disconnect(c);
        // The floor is one look at the file's identity and one reading of its record, with no
        // notice, no waiting and no index to bring up to date.
        oneFile.runs.append(msOf([&] {
            (void)orderindex::readRecord(*source, *source->identity(name), platform::clock::locale());
        }));
    }
    // From the save to the change seen, the notice's settling wait (150 ms) included.
    report("a save to the change seen", again, oneFile);
    // What the index does once the notice has settled: the named file read again.
    Figure named, oneMore;
    for (int i = 0; i < 20; ++i) {
        bool changed = false;
        const QMetaObject::Connection c
            = QObject::connect(&index, &orderindex::OrderIndex::changed, [&changed] { changed = true; });
        // A new time of the last change, which sends no notice this index listens for: the file is
        // another one for the index, as after a save.
        const struct timespec now[2] = { { 0, UTIME_NOW }, { 0, UTIME_NOW } };
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), now, 0);
        named.runs.append(msOf([&] {
            index.refreshFiles({ name });
            waitFor([&] { return changed; });
        }));
        QObject::disconnect(c);
        oneMore.runs.append(msOf([&] {
            (void)orderindex::readRecord(*source, *source->identity(name), platform::clock::locale());
        }));
    }
    report("after a change notice, settled", named, oneMore);
    return 0;
}

// The scan alone on this thread, for a profiler.
int scanOnly(const QString& folder)
{
    const std::shared_ptr<orderindex::FolderSource> source
        = orderindex::localSource(platform::Folder::open(QFile::encodeName(folder)));
    const std::atomic<bool> go { false };
    // WORKERS sets the number of workers; unset, zero, negative or not a number, it counts as 1.
    // The scan starts from an empty store, so no earlier listing saves it any reading.
    std::printf("%.1f ms\n", msOf([&] {
        (void)orderindex::scanFolder(*source, orderindex::Store(), go, {}, platform::clock::locale(),
            qEnvironmentVariableIntValue("WORKERS") > 0 ? qEnvironmentVariableIntValue("WORKERS") : 1);
    }));
    return 0;
}

// Times the destruction of an index while its scan runs. A new index is made for each of the five
// runs, and the floor is making and destroying one that was given no folder.
int closing(const QString& folder)
{
    const platform::Folder handle = platform::Folder::open(QFile::encodeName(folder));
    Figure stop, none;
    for (int i = 0; i < 5; ++i) {
        auto index = std::make_unique<orderindex::OrderIndex>();
        bool under = false;
        QObject::connect(index.get(), &orderindex::OrderIndex::progress, [&under] { under = true; });
        index->setFolder(handle);
        // The first thousand files looked at: the scan is under way.
        waitFor([&] { return under; });
        // Said aloud because such a run timed the end of an idle index, not of a scan; its figure
        // is still counted.
        if (index->isComplete())
            std::printf("the scan ended before the close\n");
        stop.runs.append(msOf([&] { index.reset(); }));
        none.runs.append(msOf([] { orderindex::OrderIndex idle; }));
    }
    report("closing in the middle of a scan", stop, none);
    return 0;
}

// The handler that was in place before quietPlatform(), which passes on to it what it does not
// drop.
QtMessageHandler qtMessages = nullptr;
// Drops the offscreen platform's notes on window features it lacks, which would otherwise mix with
// the figures. Other messages go through unchanged.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        qtMessages(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which loads its platform plugin when it is made. A
    // platform named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setApplicationName(QStringLiteral("Stemledger"));
    QApplication app(argc, argv);
    platform::useProgramFont();
    qtMessages = qInstallMessageHandler(quietPlatform);
    // A fixed locale, handed to the record reading as well, so that the figures don't depend on
    // the language settings of the machine.
    platform::clock::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Taken from the application, which has by then removed the options meant for Qt itself, so
    // mode and folder keep their places.
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bigfolder memory|day|save|typing|listing|close FOLDER [EMPTY]\n");
        return 2;
    }
    const QString mode = args.at(1);
    const QString folder = args.at(2);
    OrdersSession orders(platform::Folder::open(QFile::encodeName(folder)));
    // Both are set before a mode runs: programIndex() goes through the pointer, the windows
    // through useSession(). The session is declared after the application and so ends before it.
    session = &orders;
    forms::useSession(orders);
    if (mode == QLatin1String("memory"))
        return memory();
    if (mode == QLatin1String("day"))
        return day();
    // Without EMPTY this test fails, no later one matches, and the program ends with 2, as for an
    // unknown mode.
    if (mode == QLatin1String("save") && args.size() > 3)
        return save(folder, args.at(3));
    if (mode == QLatin1String("typing"))
        return typing();
    if (mode == QLatin1String("listing"))
        return listing(folder);
    if (mode == QLatin1String("scan"))
        return scanOnly(folder);
    if (mode == QLatin1String("close"))
        return closing(folder);
    return 2;
}
