// The status file beside an order file: events written and read back, the table of which event
// may follow which (each refusal writing nothing), files that cannot be read (never written
// over), links, pipes, folders and files too large at the name, names too long for the suffix,
// two processes marking one order at once, the status file moved aside when the order save
// replaces another order's file, and the texts the clerk reads. No widgets.
#include "modules/orderindex.h"
#include "modules/orderstatus.h"
#include "modules/sfile.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "platform/core/clock.h"
#include "platform/core/savefile.h"
#include "support/atonce.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using orderstatus::Event;
using orderstatus::Line;
using orderstatus::MarkResult;
using orderstatus::OrderKind;
using orderstatus::Reading;
using orderstatus::Status;

// Both types are columns of the table test below; QTest carries column values in QVariant, which
// needs them known to Qt's type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(orderstatus::Event)
Q_DECLARE_METATYPE(orderstatus::OrderKind)

namespace {

// The order that the helpers take when no name is given. The expected texts and folder listings
// below spell this name out again, so a change here has to be made there too.
const QByteArray Order = QByteArrayLiteral("6.25Smith.DAT");

// Reduces a history to its events, so that it can be compared without the times, initials and
// notes.
QList<Event> events(const QList<Line>& lines)
{
    QList<Event> out;
    for (const Line& l : lines)
        out.append(l.event);
    return out;
}

} // namespace

// init() and cleanup() run around each test function and each data row, so every row starts with
// an empty folder holding one order file and a clock at 9:12. The code under test reaches that
// folder through m_folder; the helpers reach the same files by path, to set up states that mark()
// would refuse to write and to see what is really on disk.
class TestOrderStatus final : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    platform::Folder m_folder;
    // The clock of the test: the source set in init() reads this member at each call, so assigning
    // it moves the time for the code under test.
    QDateTime m_now;
    // No flag set means an ordinary delivery. The three flags stand in the order pickup, wired
    // out, wired in.
    const OrderKind m_delivery {};
    const OrderKind m_pickup { true, false, false };
    const OrderKind m_wiredOut { false, true, false };
    const OrderKind m_wiredIn { false, false, true };

    QString path(const QByteArray& name) const { return m_dir->filePath(QFile::decodeName(name)); }

    // The contents are the same sample order whatever the name. An order file has to exist before
    // its status can be marked, as namesAndOrderFiles() shows.
    bool putOrder(const QByteArray& name = Order)
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly)
            && file.write(orderfile::encode(orderfixtures::order(orderfixtures::Sample::Complete)).bytes) > 0;
    }

    // Writes the bytes as they are, past every check of the status module, so that damaged files
    // can be set up. Empty bytes succeed too and leave an empty file, which notAStatusFile()
    // relies on.
    bool putStatus(const QByteArray& bytes, const QByteArray& order = Order)
    {
        QFile file(path(orderstatus::statusName(order)));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // A file that is missing or cannot be opened gives "(none)", which tells it from an empty one.
    // That lets a test compare before and after even where no status file was ever written.
    QByteArray statusBytes(const QByteArray& order = Order) const
    {
        QFile file(path(orderstatus::statusName(order)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    // Moves the clock on a minute before each event, whether it is then marked or refused, so no
    // two events of a test share a time: the first after init() falls at 9:13, the second at 9:14.
    // The order and the initials are fixed.
    MarkResult mark(Event event, const OrderKind& kind, const QString& note = QString(),
        const QString& receivedBy = QString())
    {
        m_now = m_now.addSecs(60);
        return orderstatus::mark(m_folder, Order, kind, event, QStringLiteral("AB"), note, receivedBy);
    }

    // Hidden and system entries are listed as well, so a temporary file, a pipe or a dangling link
    // left behind would show. QDir sorts by name, which is why the expected lists can be compared
    // in order.
    QStringList names() const
    {
        return QDir(m_dir->path())
            .entryList(QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_folder = platform::Folder::open(QFile::encodeName(m_dir->path()));
        m_now = QDateTime(QDate(2026, 6, 25), QTime(9, 12));
        // The lambda holds this object, so cleanup() takes it out again before the object can go
        // away.
        platform::clock::setNowSource([this] { return m_now; });
        platform::clock::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        // Without the order file every mark would be refused because its order no longer exists.
        QVERIFY(putOrder());
    }

    void cleanup()
    {
        platform::clock::setNowSource({});
        // The folder is let go before the directory it was opened on is removed.
        m_folder = platform::Folder();
        m_dir.reset();
    }

    // Every event goes in as one line and comes back as it was written, texts with tabs, line
    // breaks, backslashes and accents included; the file is its owner's alone.
    void writtenAndReadBack()
    {
        // A status file that does not exist yet is a state of its own, not an unreadable file;
        // otherwise the first event could never be marked.
        QCOMPARE(orderstatus::read(m_folder, Order).state, Reading::None);
        QCOMPARE(mark(Event::Made, m_delivery).outcome, MarkResult::Marked);
        QCOMPARE(mark(Event::Out, m_delivery, QStringLiteral("JD")).outcome, MarkResult::Marked);
        // Tabs separate the fields and line breaks separate the events, so both, and the backslash
        // that escapes them, must survive inside a text.
        const QString how = QStringLiteral("Left with\ta neighbour\\back");
        const QString who = QStringLiteral("Mrs. Cole\nJos\u00e9");
        const MarkResult delivered = mark(Event::Delivered, m_delivery, how, who);
        QCOMPARE(delivered.outcome, MarkResult::Marked);
        QCOMPARE(mark(Event::Reminded, m_delivery).outcome, MarkResult::Marked);

        const Reading back = orderstatus::read(m_folder, Order);
        QCOMPARE(back.state, Reading::Read);
        // The result of a mark carries the whole history with the new line in it, here three
        // lines. The fourth is taken from the reading itself, so this compares only the first
        // three; the events check that follows covers the last.
        QCOMPARE(back.lines, delivered.lines + QList<Line> { back.lines.constLast() });
        QCOMPARE(events(back.lines),
            (QList<Event> { Event::Made, Event::Out, Event::Delivered, Event::Reminded }));
        QCOMPARE(back.lines.at(2).note, how);
        QCOMPARE(back.lines.at(2).receivedBy, who);
        QCOMPARE(back.lines.at(1).note, QStringLiteral("JD"));
        // 9:12 from init() plus the one minute that the first mark added.
        QCOMPARE(back.lines.at(0).time, QDateTime(QDate(2026, 6, 25), QTime(9, 13)));

        // Each line ends with a line break, so element 0 is the first event and element 2 the
        // delivery.
        const QList<QByteArray> text = statusBytes().split('\n');
        // The zone depends on the machine that runs the test, so either Z or an offset is
        // accepted. An event without note or receiver ends right after the initials, with no empty
        // fields behind them.
        QVERIFY2(QRegularExpression(QStringLiteral("^2026-06-25T09:13:00(Z|[+-]\\d\\d:\\d\\d)\tmade\tAB$"))
                     .match(QString::fromUtf8(text.at(0)))
                     .hasMatch(),
            text.at(0).constData());
        // In the file the tab has become a backslash and a t, the line break a backslash and an n,
        // and the backslash is doubled; the accented letter is not escaped but stands as its two
        // UTF-8 bytes.
        QVERIFY(
            text.at(2).endsWith("\tdelivered\tAB\tLeft with\\ta neighbour\\\\back\tMrs. Cole\\nJos\xc3\xa9"));
        // Qt reports the rights of the current user beside those of the owner, so mode 0600 shows
        // as four flags here.
        QCOMPARE(QFile::permissions(path(orderstatus::statusName(Order))),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser);
        // The order file is never touched.
        QCOMPARE(names(), (QStringList { "6.25Smith.DAT", "6.25Smith.DAT.status" }));
    }

    // The table: for each kind of order and what happened to it, whether the next event may
    // follow and, when not, why. A refused event writes nothing.
    void table_data()
    {
        QTest::addColumn<OrderKind>("kind");
        QTest::addColumn<QList<Event>>("before");
        QTest::addColumn<Event>("event");
        // An empty refusal means that the event may follow; any other text is the exact reason
        // expected.
        QTest::addColumn<QString>("refusal");
        using E = Event;
        const OrderKind delivery {}, pickup { true, false, false }, out { false, true, false },
            in { false, false, true };
        const auto row = [](const char* name, OrderKind k, QList<Event> before, Event e, const char* why) {
            QTest::newRow(name) << k << before << e << QString::fromUtf8(why);
        };
        row("made after taken", delivery, {}, E::Made, "");
        row("made twice", delivery, { E::Made }, E::Made, "it is already made");
        // The driver in the reason comes from the note of the Out event, which table() sets to JD
        // for every Out among the events before.
        row("made when out", delivery, { E::Made, E::Out }, E::Made,
            "it is already out for delivery with JD");
        row("made for a wired-out order", out, {}, E::Made, "it was wired out: the other florist makes it");
        row("made when cancelled", delivery, { E::Cancelled }, E::Made,
            "it is cancelled (\"Reopen\" takes that back)");
        row("out after made", delivery, { E::Made }, E::Out, "");
        // Making the order is no condition for sending it out.
        row("out unmade", delivery, {}, E::Out, "");
        // A delivery that failed does not end the order: it can go out again, while a second
        // Delivered or NotDelivered needs that new Out first.
        row("out again after not delivered", delivery, { E::Made, E::Out, E::NotDelivered }, E::Out, "");
        row("out twice", delivery, { E::Out }, E::Out, "it is already out for delivery with JD");
        row("out for a pickup", pickup, { E::Made }, E::Out,
            "it is a pickup: the customer collects it (\"Picked up\")");
        row("out for a wired-out order", out, {}, E::Out, "it was wired out: the other florist delivers it");
        row("out for a cancelled one", delivery, { E::Made, E::Cancelled }, E::Out,
            "it is cancelled (\"Reopen\" takes that back)");
        row("out when delivered", delivery, { E::Out, E::Delivered }, E::Out, "it is already delivered");
        row("delivered when out", delivery, { E::Made, E::Out }, E::Delivered, "");
        row("delivered when not out", delivery, { E::Made }, E::Delivered,
            "it is not out for delivery: mark it \"Out\" with the driver first");
        row("delivered after not delivered", delivery, { E::Out, E::NotDelivered }, E::Delivered,
            "it came back not delivered: mark it \"Out\" again first");
        row("delivered twice", delivery, { E::Out, E::Delivered }, E::Delivered, "it is already delivered");
        row("delivered for a pickup", pickup, {}, E::Delivered, "it is a pickup: mark it \"Picked up\"");
        // The shop never marks a wired-out order Out, since the other florist delivers it, so its
        // outcome may be recorded with nothing before it.
        row("delivered for a wired-out order", out, {}, E::Delivered, "");
        row("not delivered when out", delivery, { E::Out }, E::NotDelivered, "");
        row("not delivered when taken", delivery, {}, E::NotDelivered,
            "it is not out for delivery: mark it \"Out\" with the driver first");
        row("not delivered for a wired-out order", out, {}, E::NotDelivered, "");
        // With no Out in between to tell two attempts apart, the same outcome a second time is
        // refused.
        row("not delivered twice, wired out", out, { E::NotDelivered }, E::NotDelivered,
            "it is already marked not delivered");
        row("picked up", pickup, { E::Made }, E::PickedUp, "");
        row("picked up twice", pickup, { E::PickedUp }, E::PickedUp, "it is already picked up");
        row("picked up for a delivery", delivery, {}, E::PickedUp, "it is to be delivered, not picked up");
        row("picked up for a wired-out order", out, {}, E::PickedUp,
            "it was wired out: the other florist delivers it");
        // Confirming needs both a wired-in order and a delivery in force; the next rows take away
        // one condition at a time.
        row("confirmed when delivered", in, { E::Out, E::Delivered }, E::Confirmed, "");
        row("confirmed before delivery", in, { E::Out }, E::Confirmed, "it is not delivered yet");
        row("confirmed twice", in, { E::Out, E::Delivered, E::Confirmed }, E::Confirmed,
            "it is already confirmed");
        row("confirmed for an order not wired in", delivery, { E::Out, E::Delivered }, E::Confirmed,
            "only a wired-in order is confirmed to the florist who sent it");
        row("cancelled when taken", delivery, {}, E::Cancelled, "");
        row("cancelled when made", delivery, { E::Made }, E::Cancelled, "");
        // An order with the driver has to be marked as come back before it can be cancelled.
        row("cancelled when out", delivery, { E::Out }, E::Cancelled,
            "it is out for delivery with JD: mark it \"Not delivered\" first");
        row("cancelled when delivered", delivery, { E::Out, E::Delivered }, E::Cancelled,
            "it is already delivered");
        row("cancelled twice", delivery, { E::Cancelled }, E::Cancelled, "it is already cancelled");
        row("cancelled, wired out", out, {}, E::Cancelled, "");
        row("reopened when taken", delivery, {}, E::Reopened,
            "there is nothing to take back: it is only taken");
        row("reopened when cancelled", delivery, { E::Cancelled }, E::Reopened, "");
        row("reopened when delivered", delivery, { E::Out, E::Delivered }, E::Reopened, "");
        // Reopened has already taken back Made, so no progress event is left in force for a second
        // one to undo.
        row("reopened past every event", delivery, { E::Made, E::Reopened }, E::Reopened,
            "there is nothing to take back: it is only taken");
        row("made again after reopened", delivery, { E::Made, E::Reopened }, E::Made, "");
        // Taking back Delivered puts Out in force again, and from there a delivery may be marked
        // once more.
        row("delivered after a reopened delivery", delivery, { E::Out, E::Delivered, E::Reopened },
            E::Delivered, "");
        // Charged and Reminded are notes, not progress: they may be added even to a cancelled
        // order, and the last row shows that Reopened finds nothing to undo when only a note is
        // there.
        row("a note when cancelled", delivery, { E::Cancelled }, E::Charged, "");
        row("a note when taken", delivery, {}, E::Reminded, "");
        row("a note is not taken back", delivery, { E::Charged }, E::Reopened,
            "there is nothing to take back: it is only taken");
    }

    void table()
    {
        QFETCH(OrderKind, kind);
        QFETCH(QList<Event>, before);
        QFETCH(Event, event);
        QFETCH(QString, refusal);
        // The history is built with mark() itself, so every step listed before the event must be
        // one that the rules allow; a step refused here fails the row before its own event is
        // tried.
        for (const Event e : before)
            QCOMPARE(mark(e, kind, e == Event::Out ? QStringLiteral("JD") : QString()).reason, QString());
        // Taken after the steps before and ahead of the event under test. With no steps this is
        // "(none)", so a refused first event must not create the file either.
        const QByteArray was = statusBytes();
        // No note is given here, even for Out: the driver's name is not needed for the event to be
        // marked.
        const MarkResult marked = mark(event, kind);
        if (refusal.isEmpty()) {
            QCOMPARE(marked.reason, QString());
            QCOMPARE(marked.outcome, MarkResult::Marked);
            QCOMPARE(events(orderstatus::read(m_folder, Order).lines), before + QList<Event> { event });
        } else {
            QCOMPARE(marked.outcome, MarkResult::Refused);
            QCOMPARE(marked.reason, refusal);
            QCOMPARE(statusBytes(), was);
        }
    }

    // "reopened" takes back the last progress event still in force, one each, and passes the notes
    // by; the status is the event then in force.
    void reopenedTakesBack()
    {
        // The history is made up in memory, since the status is worked out from the lines alone
        // and no file is needed.
        QList<Line> lines;
        const auto add = [&](Event e, const QString& note = QString()) {
            lines.append(Line { m_now = m_now.addSecs(60), e, QStringLiteral("AB"), note, QString() });
        };
        add(Event::Made);
        add(Event::Out, QStringLiteral("JD"));
        add(Event::Charged);
        add(Event::Delivered);
        QCOMPARE(orderstatus::statusOf(lines), Status::Delivered);
        add(Event::Reopened);
        // Delivered is taken back. Charged stands between it and Out but is passed by, so Out is
        // the status again.
        QCOMPARE(orderstatus::statusOf(lines), Status::Out);
        // The line itself is returned, with the driver still in its note.
        QCOMPARE(orderstatus::lastProgress(lines)->note, QStringLiteral("JD"));
        add(Event::Reopened);
        add(Event::Reminded);
        QCOMPARE(orderstatus::statusOf(lines), Status::Made);
        // The seven lines are Made, Out, Charged, Delivered, Reopened, Reopened, Reminded. The
        // first Reopened undid Delivered and the second, stepping over Charged, undid Out, so just
        // those two are out of force. Notes and the Reopened lines themselves count as in force.
        QCOMPARE(orderstatus::inForce(lines), (QList<bool> { true, false, true, false, true, true, true }));
        // This one steps over Reminded and takes back Made, the last progress event left, which
        // leaves the order as it was taken.
        add(Event::Reopened);
        QCOMPARE(orderstatus::statusOf(lines), Status::Taken);
    }

    // A file that is not a status file, or may not be read, is named unreadable with why, and a new
    // event never writes over it.
    void unreadableNotWrittenOver_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not text of this kind") << QByteArray("PK\x03\x04 some archive\n")
                                               << "line 1: it does not hold a time, an event and initials";
        // The line is well formed but for its missing line break, the mark of a write cut short,
        // so it is not accepted as an event.
        QTest::newRow("last line not whole")
            << QByteArray("2026-06-25T09:13:00-04:00\tmade\tAB") << "its last line does not end";
        // The first line is good and the second is not: one bad line makes the whole file
        // unreadable rather than being skipped.
        QTest::newRow("a time without its zone")
            << QByteArray("2026-06-25T09:13:00-04:00\tmade\tAB\n2026-06-25T09:14:00\tout\tAB\tJD\n")
            << "line 2: \"2026-06-25T09:14:00\" is not a time with its zone";
        QTest::newRow("an unknown event")
            << QByteArray("2026-06-25T09:13:00-04:00\tbaked\tAB\n") << "line 1: \"baked\" is not an event";
        // A backslash may stand only before a letter that the format knows. Fields are counted
        // from 1, so the initials are field 3.
        QTest::newRow("a wrong escape") << QByteArray("2026-06-25T09:13:00-04:00\tmade\tA\\qB\n")
                                        << "line 1: field 3 is not UTF-8 text with its escapes";
        // The single byte E9 is an accented e in Latin-1 but an unfinished sequence in UTF-8.
        QTest::newRow("not UTF-8") << QByteArray("2026-06-25T09:13:00-04:00\tmade\tA\xe9\n")
                                   << "line 1: field 3 is not UTF-8 text with its escapes";
        // Six fields, one more than the longest valid line of time, event, initials, note and
        // receiver.
        QTest::newRow("too many fields") << QByteArray("2026-06-25T09:13:00-04:00\tmade\tAB\ta\tb\tc\n")
                                         << "line 1: it does not hold a time, an event and initials";
        // The contents are valid here; the test recognises this row by its reason and takes away
        // the rights to the file.
        QTest::newRow("not allowed to be read")
            << QByteArray("2026-06-25T09:13:00-04:00\tmade\tAB\n") << "the program is not allowed to read it";
    }

    void unreadableNotWrittenOver()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QVERIFY(putStatus(bytes));
        const bool locked = reason.contains(QStringLiteral("not allowed"));
        uid_t was = 0;
        if (locked) {
            QVERIFY(QFile::setPermissions(path(orderstatus::statusName(Order)), {}));
            // Root reads whatever the mode: the test reaches files as "nobody" meanwhile.
            if (::geteuid() == 0) {
                // The account is looked up before the switch, while the process still reads files
                // as root.
                const passwd* nobody = ::getpwnam("nobody");
                QVERIFY(nobody);
                // A temporary folder is open to its owner alone. It is opened to everyone so that
                // the refusal comes from the status file's own mode and not from the folder.
                QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777) == 0);
                // setfsuid changes only the identity used for file access and returns the one
                // before. The effective user stays root, so the check after the calls still holds
                // and the old identity can be put back.
                was = uid_t(::setfsuid(nobody->pw_uid));
            }
        }
        // Both calls are made and the identity restored before anything is compared: a failing
        // check returns from the function at once and would leave the process reaching files as
        // "nobody" for the tests that follow.
        const Reading reading = orderstatus::read(m_folder, Order);
        const MarkResult marked = mark(Event::Made, m_delivery);
        if (locked && ::geteuid() == 0)
            ::setfsuid(was);
        QCOMPARE(reading.state, Reading::Unreadable);
        QCOMPARE(reading.reason, reason);
        QCOMPARE(marked.outcome, MarkResult::Refused);
        QCOMPARE(marked.reason,
            QStringLiteral(
                "its status file \"6.25Smith.DAT.status\" cannot be read (%1), and is not written over")
                .arg(reason));
        // The rights are given back first, since statusBytes() would otherwise read "(none)" from
        // a file it may not open.
        if (locked)
            QVERIFY(QFile::setPermissions(
                path(orderstatus::statusName(Order)), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(statusBytes(), bytes);
        QCOMPARE(names(), (QStringList { "6.25Smith.DAT", "6.25Smith.DAT.status" }));
    }

    // A link, a pipe, a folder or a file of 16 MiB or more at the name is refused as what it is: a
    // link is never followed (its target elsewhere stays as it was and is not read), a pipe never
    // opened (the test would wait for a writer), nothing read whole.
    void notAStatusFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("link to a status file elsewhere") << "link"
                                                         << "it is a symbolic link, not a plain file";
        QTest::newRow("named pipe") << "fifo"
                                    << "it is a named pipe, not a plain file";
        QTest::newRow("folder") << "folder"
                                << "it is a folder, not a plain file";
        // The limit itself is already too large: 16 x 1024 x 1024 = 16777216 bytes.
        QTest::newRow("16 MiB") << "large"
                                << "it is 16 MiB or larger (16777216 bytes)";
    }

    void notAStatusFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QByteArray at = QFile::encodeName(path(orderstatus::statusName(Order)));
        // The target lies in a folder of its own and holds a valid status line, so a link that was
        // followed would read as a good history instead of being refused.
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        const QByteArray targetBytes("2026-06-25T09:13:00-04:00\tmade\tAB\n");
        {
            QFile t(target);
            QVERIFY(t.open(QIODevice::WriteOnly) && t.write(targetBytes) > 0);
        }
        // Each kind is put where the status file belongs. The large file is created empty by
        // putStatus() and then stretched by truncate() to exactly TooLarge, so its bytes need not
        // be written.
        if (kind == QLatin1String("link"))
            QVERIFY(::symlink(QFile::encodeName(target).constData(), at.constData()) == 0);
        else if (kind == QLatin1String("fifo"))
            QVERIFY(::mkfifo(at.constData(), 0600) == 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(::mkdir(at.constData(), 0700) == 0);
        else
            QVERIFY(::truncate((putStatus(QByteArray()), at.constData()), orderstatus::TooLarge) == 0);
        const Reading reading = orderstatus::read(m_folder, Order);
        QCOMPARE(reading.state, Reading::Unreadable);
        QCOMPARE(reading.reason, reason);
        const MarkResult marked = mark(Event::Made, m_delivery);
        QCOMPARE(marked.outcome, MarkResult::Refused);
        QVERIFY2(marked.reason.contains(reason), qPrintable(marked.reason));
        // lstat looks at the entry itself without following a link or opening a pipe, and so shows
        // that the refused mark did not put a plain file in its place.
        struct stat st;
        QVERIFY(::lstat(at.constData(), &st) == 0);
        if (kind == QLatin1String("link"))
            QVERIFY(S_ISLNK(st.st_mode));
        if (kind == QLatin1String("large"))
            QCOMPARE(qint64(st.st_size), qint64(orderstatus::TooLarge));
        // A mark written through the link would have added a line here.
        QFile t(target);
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), targetBytes);
    }

    // An order whose name leaves no room for ".status" within 255 bytes is refused with that
    // reason; one at the limit is marked. An order file that is gone is not marked either.
    void namesAndOrderFiles()
    {
        // The limit is 248 bytes: 244 times x and ".DAT" make 248, and with the 7 bytes of
        // ".status" exactly 255. The next name has one x more, 249 bytes, and would come to 256.
        const QByteArray longest = QByteArray(orderstatus::LongestOrderName - 4, 'x') + ".DAT";
        const QByteArray tooLong = QByteArray(orderstatus::LongestOrderName - 3, 'x') + ".DAT";
        // Both order files exist, so the second name can be refused only for its length and not
        // because its order is gone.
        QVERIFY(putOrder(longest));
        QVERIFY(putOrder(tooLong));
        QCOMPARE(orderstatus::mark(m_folder, longest, m_delivery, Event::Made, QStringLiteral("AB")).outcome,
            MarkResult::Marked);
        QCOMPARE(orderstatus::read(m_folder, longest).lines.size(), 1);
        const MarkResult refused
            = orderstatus::mark(m_folder, tooLong, m_delivery, Event::Made, QStringLiteral("AB"));
        QCOMPARE(refused.outcome, MarkResult::Refused);
        QCOMPARE(refused.reason,
            QStringLiteral(
                "its file name is too long (249 bytes, at most 248) to have a status file beside it"));
        const MarkResult gone
            = orderstatus::mark(m_folder, "6.25Jones.DAT", m_delivery, Event::Made, QStringLiteral("AB"));
        QCOMPARE(gone.outcome, MarkResult::Refused);
        QCOMPARE(gone.reason, QStringLiteral("its order file no longer exists"));
        QVERIFY(!QFile::exists(path("6.25Jones.DAT.status")));
        // Status files, and the ones moved aside, are never taken for orders.
        QVERIFY(!orderindex::isOrderFileName("6.25Smith.DAT.status"));
        QVERIFY(!orderindex::isOrderFileName("6.25Smith.DAT.status.replaced-20260625T140509"));
        QVERIFY(orderstatus::isStatusFileName("6.25Smith.DAT.status"));
    }

    // Two counters marking one order 100 times each at the same moment: every event is kept, each
    // counter's in its own order, and the file reads back whole.
    void twoCountersAtOnce()
    {
        const int Marks = 100;
        // The two sides report a failed mark through their return value; the checks are made
        // afterwards, on the file they left.
        const QList<int> statuses = testsupport::runAtOnce([&](int counter) {
            for (int n = 0; n < Marks; ++n) {
                // Charged and Reminded are used because notes may follow any event, so no rule
                // refuses a mark however the two sides interleave. The event tells whose line it
                // is and the note carries that side's running number.
                const MarkResult marked = orderstatus::mark(m_folder, Order, m_delivery,
                    counter == 0 ? Event::Charged : Event::Reminded, QStringLiteral("C%1").arg(counter),
                    QString::number(n));
                if (marked.outcome != MarkResult::Marked)
                    return 1;
            }
            return 0;
        });
        QCOMPARE(statuses, (QList<int> { 0, 0 }));
        const Reading reading = orderstatus::read(m_folder, Order);
        QCOMPARE(reading.state, Reading::Read);
        QCOMPARE(reading.lines.size(), 2 * Marks);
        // The number expected next from each side. Lines of the two may alternate in any way, but
        // within one side the notes must run 0, 1, 2 and on; a lost, doubled or swapped event
        // breaks the run at once.
        QList<int> next { 0, 0 };
        for (const Line& line : reading.lines) {
            const int counter = line.event == Event::Charged ? 0 : 1;
            QCOMPARE(line.initials, QStringLiteral("C%1").arg(counter));
            QCOMPARE(line.note, QString::number(next[counter]++));
        }
        QCOMPARE(next, (QList<int> { Marks, Marks }));
        // No temporary of either stays behind.
        QCOMPARE(names(), (QStringList { "6.25Smith.DAT", "6.25Smith.DAT.status" }));
    }

    // Replacing another order's file (the clerk's Replace) first moves that order's status file
    // aside, so that the new order starts as taken; saving the form's own order again keeps its
    // status file; a save that does not take place puts it back.
    void replacedOrderMovesItsStatusAside()
    {
        const OrderSnapshot order = orderfixtures::order(orderfixtures::Sample::Complete);
        // The seconds matter: the name given to a status file moved aside ends in this time,
        // 20260625T140509.
        m_now = QDateTime(QDate(2026, 6, 25), QTime(14, 5, 9));
        // The name is worked out from the day and the customer, as the save does, so that the save
        // meets a file already there.
        const QByteArray name = QFile::encodeName(orderfile::fileName(m_now.date(), order.txtSENCustomer));
        QVERIFY(putOrder(name));
        const QByteArray oldStatus("2026-06-25T09:13:00-04:00\tmade\tAB\n");
        QVERIFY(putStatus(oldStatus, name));
        int asked = 0;
        // Counts the questions and always answers yes, since the count is above zero once raised.
        const auto replace = [&](const QString&, const QString&) { return ++asked > 0; };
        // An empty OwnFile says that the form has not saved this file itself, so the one found
        // counts as another order and the clerk is asked.
        const Sfile::WriteResult first = Sfile::WriteOrderFile(order, m_folder, Sfile::OwnFile(), replace);
        QCOMPARE(asked, 1);
        QVERIFY(first.written);
        const QByteArray aside = orderstatus::statusName(name) + ".replaced-20260625T140509";
        QCOMPARE(statusBytes(name), QByteArray("(none)"));
        QFile moved(path(aside));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), oldStatus);

        // The form's own order, saved again, keeps what was marked since.
        QCOMPARE(orderstatus::mark(m_folder, name, m_delivery, Event::Made, QStringLiteral("AB")).outcome,
            MarkResult::Marked);
        const QByteArray marked = statusBytes(name);
        // Handing back what the first save returned marks the file as the form's own, so there is
        // no question, the count stays at 1 and the status file is left where it is.
        QVERIFY(Sfile::WriteOrderFile(order, m_folder, *first.written, replace).written);
        QCOMPARE(asked, 1);
        QCOMPARE(statusBytes(name), marked);

        // Replace answered, and the save then failing: the status file comes back.
        OrderSnapshot other = order;
        // The address is no part of the file name, so this different order goes to the same file.
        other.txtSENAddress = QStringLiteral("1 Other St");
        // Makes just the Write step fail as if the disk were full; 0 lets every other step go on.
        platform::setSaveStepHook(
            [](platform::SaveStep step) { return step == platform::SaveStep::Write ? ENOSPC : 0; });
        const Sfile::WriteResult refused = Sfile::WriteOrderFile(other, m_folder, Sfile::OwnFile(), replace);
        // Taken out before the checks, so that a failing one cannot leave later saves failing as
        // well.
        platform::setSaveStepHook({});
        QVERIFY(!refused.written);
        QCOMPARE(statusBytes(name), marked);
        // A second replace in the same second takes the next free name aside.
        QVERIFY(Sfile::WriteOrderFile(other, m_folder, Sfile::OwnFile(), replace).written);
        // The clock has not moved and the file from the first replace is still there under the
        // plain name, so this one gets "-2" and neither overwrites the other.
        QFile second(path(aside + "-2"));
        QVERIFY(second.open(QIODevice::ReadOnly));
        QCOMPARE(second.readAll(), marked);
        QCOMPARE(statusBytes(name), QByteArray("(none)"));
    }

    // What the clerk reads: one event, the status and the whole history, with the day shown for an
    // event of another day.
    void texts()
    {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QDate day(2026, 6, 25);
        // Gives a time on the test's day, so that only the hour and minute have to be written for
        // each line.
        const auto at = [&](int h, int m) { return QDateTime(day, QTime(h, m)); };
        const QList<Line> lines {
            { at(11, 40), Event::Made, QStringLiteral("AB"), {}, {} },
            { at(13, 20), Event::Out, QStringLiteral("AB"), QStringLiteral("JD"), {} },
            { at(14, 5), Event::Delivered, QStringLiteral("JD"), QStringLiteral("Left with a neighbour"),
                QStringLiteral("Mrs. Cole") },
        };
        // The time the order was taken comes from the caller, not from the lines. For Out the
        // driver in the note is shown in place of the initials AB; for Delivered the initials
        // stay, and the note follows with its first letter made small.
        QCOMPARE(orderstatus::historyText(QStringLiteral("9:12 AM"), lines, day, us),
            QStringLiteral(
                "Taken 9:12 AM \u00b7 Made 11:40 AM AB \u00b7 Out 1:20 PM JD \u00b7 Delivered 2:05 PM "
                "JD, left with a neighbour, received by Mrs. Cole"));
        QCOMPARE(orderstatus::statusText(lines.mid(0, 2), day, us), QStringLiteral("Out 1:20 PM JD"));
        QCOMPARE(orderstatus::statusText({}, day, us), QStringLiteral("Taken"));
        QCOMPARE(orderstatus::statusSentence(lines.mid(0, 2), day, us),
            QStringLiteral("out for delivery since 1:20 PM (JD)"));
        // The same lines seen a day later: the event no longer falls on the day shown, so its date
        // is put before the time.
        QCOMPARE(orderstatus::statusSentence(lines.mid(0, 2), day.addDays(1), us),
            QStringLiteral("out for delivery since 6/25/2026 1:20 PM (JD)"));
        // Taking the delivery back adds to the history instead of removing from it: the last part
        // names the event undone, while the status falls back to Out with its own time and driver.
        QList<Line> reopened = lines;
        reopened.append({ at(15, 0), Event::Reopened, QStringLiteral("AB"), {}, {} });
        QCOMPARE(
            orderstatus::historyText(QString(), reopened, day, us).section(QStringLiteral(" \u00b7 "), -1),
            QStringLiteral("Reopened 3:00 PM AB (Delivered taken back)"));
        QCOMPARE(orderstatus::statusText(reopened, day, us), QStringLiteral("Out 1:20 PM JD"));
    }
};

// Starts a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(TestOrderStatus)
#include "tst_orderstatus.moc"
