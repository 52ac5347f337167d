/*
 * Lists earlier orders whose occasion comes round again within the chosen number of days, and lets
 * the clerk mark them as called, print them or start a new order from one. showReminders() does
 * the central work: it picks candidates from the order index, adds the calls from their status
 * files and rebuilds both m_listed and the table. Row n of the table is entry n of m_listed, and
 * the row handlers rely on that. Load() must run after construction, since it restores the
 * settings and fills the list for the first time.
 */
#include "forms/frmreminders.h"

#include "forms/formrefs.h"
#include "forms/paperrun.h"
#include "modules/callprintout.h"
#include "modules/orderindex.h"
#include "modules/orderprintout.h"
#include "modules/orderstatus.h"
#include "modules/sfile.h"
#include "platform/core/clock.h"
#include "platform/core/usersettings.h"
#include "platform/session/dialogs.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QSet>
#include <QShortcut>

#include <limits>

namespace forms {
namespace {

const QString DaysKey = QStringLiteral("reminders/days");
const QString HideCalledKey = QStringLiteral("reminders/hideCalled");
const QString InitialsKey = QStringLiteral("counter/initials");

// The order here is the order of the header texts in the constructor and of the cells in
// showReminders(); a new column must go into all three at the same place. Columns, being last, is
// their number.
enum Column { Date, Occasion, Sender, Phones, Recipient, City, LastTime, Total, Called, File, Columns };

// The earlier order's calls, from its status file, and whether it was cancelled.
void readStatus(const platform::Folder& folder, reminders::Source& order)
{
    // An order whose status file gives no reading keeps what it came with: no calls, and not
    // cancelled.
    const orderstatus::Reading status = orderstatus::read(folder, order.file);
    if (status.state != orderstatus::Reading::Read)
        return;
    order.cancelled = orderstatus::statusOf(status.lines) == orderstatus::Status::Cancelled;
    for (const orderstatus::Line& line : status.lines) {
        if (line.event == orderstatus::Event::Reminded)
            order.calls.append({ line.time.date(), line.initials });
    }
}

// Copies what the index knows. The calls and the cancellation are not in it; readStatus() adds
// them afterwards. file is the name used to find the order again, fileName the one shown to the
// clerk.
reminders::Source sourceOf(const orderindex::Entry& e)
{
    reminders::Source s;
    s.file = e.file.name;
    s.fileName = e.fileName;
    s.occasion = e.occasion;
    s.contactType = e.contactType;
    s.sender = e.senCustomer;
    s.senderHomePhone = e.senHomePH;
    s.senderWorkPhone = e.senWorkPH;
    s.recipient = e.delDeliverTo;
    s.recipientCity = e.delCity;
    s.deliveryDate = e.deliveryDate;
    s.itemCount = e.itemCount;
    s.firstItem = e.firstItem;
    s.total = e.total;
    return s;
}

// Blank numbers are dropped before joining, so no stray comma appears: a home phone " 555-0100 "
// with an empty work phone gives "555-0100".
QString phonesOf(const reminders::Source& o)
{
    QStringList phones;
    for (const QString& p : { o.senderHomePhone, o.senderWorkPhone }) {
        if (!p.trimmed().isEmpty())
            phones.append(p.trimmed());
    }
    return phones.join(QStringLiteral(", "));
}

} // namespace

frmReminders::frmReminders(OrdersSession& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    const QStringList headers { QStringLiteral("Date"), QStringLiteral("Occasion"), QStringLiteral("Sender"),
        QStringLiteral("Phones"), QStringLiteral("Deliver to"), QStringLiteral("City"),
        QStringLiteral("Last time"), QStringLiteral("Total"), QStringLiteral("Called"),
        QStringLiteral("File") };
    tblReminders->setColumnCount(Columns);
    tblReminders->setHorizontalHeaderLabels(headers);
    tblReminders->verticalHeader()->hide();
    tblReminders->horizontalHeader()->setStretchLastSection(true);
    // Set before valueChanged is connected, so a value moved into the range here is not written to
    // the settings.
    spnDays->setRange(reminders::FewestDays, reminders::MostDays);

    connect(spnDays, &QSpinBox::valueChanged, this, &frmReminders::spnDays_Change);
    connect(chkHideCalled, &QCheckBox::toggled, this, [this](bool hide) {
        platform::userSettings().setValue(HideCalledKey, hide);
        showReminders();
    });
    connect(cmdCalled, &QPushButton::clicked, this, &frmReminders::cmdCalled_Click);
    connect(cmdNewOrder, &QPushButton::clicked, this, &frmReminders::cmdNewOrder_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmReminders::cmdPrint_Click);
    // Return and a double click on a row.
    connect(tblReminders, &QTableWidget::activated, this,
        [this](const QModelIndex& at) { tblReminders_Activated(at.row()); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this), &QShortcut::activated, this,
        &frmReminders::cmdPrint_Click);
    // F5 just asks the index to look again; the table follows through the index's changed signal
    // connected below.
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
        [this] { index().refresh(); });
    connect(&index(), &orderindex::OrderIndex::changed, this, &frmReminders::showReminders);
    connect(&index(), &orderindex::OrderIndex::progress, this, &frmReminders::showProgress);
}

frmReminders::~frmReminders() = default;

void frmReminders::Initialize()
{ }

void frmReminders::Load()
{
    const QSettings settings = platform::userSettings();
    {
        // Without the blockers, restoring each value would write it back to the settings and build
        // the whole list, once per control. Both controls are set before showReminders(), which
        // reads them. A stored number outside the range is brought into it by the spin box.
        const QSignalBlocker quiet(spnDays);
        spnDays->setValue(settings.value(DaysKey, reminders::DefaultDays).toInt());
    }
    {
        const QSignalBlocker quiet(chkHideCalled);
        chkHideCalled->setChecked(settings.value(HideCalledKey, false).toBool());
    }
    showReminders();
    showProgress();
    tblReminders->setFocus();
}

void frmReminders::Show()
{
    show();
    raise();
    activateWindow();
}

bool frmReminders::event(QEvent* event)
{
    // A share sends no change notices: the folder is looked at again when the window comes forward.
    if (event->type() == QEvent::WindowActivate && !index().followsChanges())
        index().refresh();
    return QWidget::event(event);
}

void frmReminders::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmReminders::spnDays_Change()
{
    platform::userSettings().setValue(DaysKey, spnDays->value());
    showReminders();
}

// Works in two passes over the index's records. The first collects the orders that may bring a
// reminder, along with the records delivered in the recent window; the second keeps those recent
// ones whose sender and recipient also occur among the first. reminders::select() then makes the
// reminders out of both lists. Status files are read anew each time, so a call just marked shows
// up without the index having changed.
void frmReminders::showReminders()
{
    const QDate today = platform::clock::now().date();
    const int days = spnDays->value();
    const QDate recentFrom = today.addDays(-reminders::PlacedWithinDays);
    const QDate until = today.addDays(days);
    const platform::Folder& folder = m_session.folder();

    // Only the orders that may bring a reminder are taken out of the index's records, and of the
    // recent ones only those of the same sender and recipient; only theirs have their status file
    // read (which saves most of the listing's time on a large folder: bench/bench_reminders).
    QList<reminders::Source> orders, recent;
    QList<orderindex::Record> recentRecords;
    QSet<QString> parties;
    index().store().forEach([&](const orderindex::Record& r) {
        if (!r.isOrder() || r.deliveryDay() == orderindex::Record::NoDay)
            return;
        const QDate delivered = QDate::fromJulianDay(r.deliveryDay());
        // This test and the next are independent: one order can be kept as recent and also bring a
        // reminder itself.
        if (delivered >= recentFrom && delivered <= until)
            recentRecords.append(r);
        if (!reminders::comesRound(delivered, today, days)
            || !reminders::remindsOf(r.text(orderindex::Record::Occasion), r.contactType()))
            return;
        reminders::Source s = sourceOf(r.entry());
        readStatus(folder, s);
        parties.insert(reminders::partiesKey(s.sender, s.recipient));
        orders.append(s);
    });
    // This has to wait until the first pass is over: a recent order may stand in the store before
    // the older order that puts its sender and recipient into parties.
    for (const orderindex::Record& r : std::as_const(recentRecords)) {
        if (!parties.contains(reminders::partiesKey(
                r.text(orderindex::Record::SenCustomer), r.text(orderindex::Record::DelDeliverTo))))
            continue;
        reminders::Source s = sourceOf(r.entry());
        readStatus(folder, s);
        recent.append(s);
    }
    const QList<reminders::Reminder> all = reminders::select(orders, recent, today, days);

    // The current order is remembered by its file, not its row, and must be read before m_listed
    // is cleared. If two rows above it disappear, an order on row 3 is found again on row 1.
    const QByteArray current = tblReminders->currentRow() >= 0 && tblReminders->currentRow() < m_listed.size()
        ? m_listed.at(tblReminders->currentRow()).order.file
        : QByteArray();
    m_listed.clear();
    // Hidden reminders leave m_listed but stay in all, from which the count is made. With five
    // reminders, two of them called and hidden, the table has three rows and the label still says
    // "5 reminders" and "2 called".
    for (const reminders::Reminder& r : all) {
        if (!(chkHideCalled->isChecked() && r.called))
            m_listed.append(r);
    }

    const QLocale locale = platform::clock::locale();
    tblReminders->setRowCount(int(m_listed.size()));
    for (int row = 0; row < m_listed.size(); ++row) {
        const reminders::Reminder& r = m_listed.at(row);
        const reminders::Source& o = r.order;
        const QStringList cells { locale.dayName(r.date.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ')
                + platform::clock::shortDateText(r.date, locale),
            reminders::occasionCaption(o.occasion), o.sender, phonesOf(o), o.recipient, o.recipientCity,
            reminders::itemsText(o), o.total, r.called ? reminders::calledText(*r.called, locale) : QString(),
            o.fileName };
        // The table owns its items: setItem() deletes the one that stood in the cell before, so
        // rows can be refilled without clearing them.
        for (int c = 0; c < cells.size(); ++c)
            tblReminders->setItem(row, c, new QTableWidgetItem(cells.at(c)));
        tblReminders->item(row, Total)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (o.file == current)
            tblReminders->setCurrentCell(row, 0);
    }
    // On the first filling there is no current row yet; the first one is taken so that the
    // keyboard and "New order" have something to act on.
    if (tblReminders->currentRow() < 0 && !m_listed.isEmpty())
        tblReminders->setCurrentCell(0, 0);
    tblReminders->resizeColumnsToContents();

    const int called
        = int(std::count_if(all.cbegin(), all.cend(), [](const auto& r) { return bool(r.called); }));
    QString count
        = all.size() == 1 ? QStringLiteral("1 reminder") : QStringLiteral("%1 reminders").arg(all.size());
    count += QStringLiteral(" from %1 to %2")
                 .arg(platform::clock::shortDateText(today, locale),
                     platform::clock::shortDateText(until, locale));
    if (called > 0)
        count += QStringLiteral(", %1 called").arg(called);
    lblCount->setText(count);
    setWindowTitle(QStringLiteral("Reminders"));
}

void frmReminders::showProgress()
{
    prgIndex->setVisible(!index().isComplete());
    // A QProgressBar whose minimum and maximum are both 0 shows a busy animation instead of a
    // share, so the maximum stays at least 1 before any file is found.
    prgIndex->setMaximum(std::max(1, index().filesFound()));
    prgIndex->setValue(index().filesRead());
}

// The selection model reports just the rows selected in full, hence the fallback to the current
// row. It gives no promise of order, so rows picked as 4, then 1, are sorted to 1, 4 and get
// marked from top to bottom. The result is empty when nothing is selected and no row is current.
QList<int> frmReminders::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& at : tblReminders->selectionModel()->selectedRows())
        rows.append(at.row());
    if (rows.isEmpty() && tblReminders->currentRow() >= 0)
        rows.append(tblReminders->currentRow());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void frmReminders::cmdCalled_Click()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty() || m_listed.isEmpty()) {
        platform::MsgBox(QStringLiteral("Select the reminders you called in the list."),
            platform::vbInformation, QStringLiteral("Reminders"));
        tblReminders->setFocus();
        return;
    }
    QSettings settings = platform::userSettings();
    // An empty text comes back both from Cancel and from an emptied box; ok tells them apart, and
    // only Cancel stops here.
    bool ok = false;
    const QString initials = QInputDialog::getText(this, QStringLiteral("Called"),
        QStringLiteral("Your &initials:"), QLineEdit::Normal, settings.value(InitialsKey).toString(), &ok)
                                 .trimmed();
    activateWindow();
    if (!ok)
        return;
    // Stored before the marking, so the initials are proposed next time even if a call is refused.
    settings.setValue(InitialsKey, initials);
    const QStringList refused = markCalled(rows, initials);
    activateWindow();
    tblReminders->setFocus();
    if (!refused.isEmpty())
        platform::MsgBox(QStringLiteral("These calls could not be kept:\n") + refused.join(QLatin1Char('\n')),
            platform::vbExclamation, QStringLiteral("Reminders"));
}

// Marks each row on its own: a refusal is noted with its reason and the rest still go ahead. The
// rows are positions in m_listed, so the list is rebuilt once after the loop; doing it inside
// would shift the positions still to come. The caller shows the refusals.
QStringList frmReminders::markCalled(const QList<int>& rows, const QString& initials)
{
    const platform::Folder& folder = m_session.folder();
    QStringList refused;
    for (int row : rows) {
        const reminders::Source& o = m_listed.at(row).order;
        const orderstatus::MarkResult marked = orderstatus::mark(folder, o.file,
            orderstatus::kindOf(o.contactType, QString()), orderstatus::Event::Reminded, initials);
        if (marked.outcome != orderstatus::MarkResult::Marked)
            refused.append(QStringLiteral("%1: %2").arg(o.fileName, marked.reason));
    }
    showReminders();
    return refused;
}

void frmReminders::cmdNewOrder_Click()
{
    // Without a current row this passes -1, which the range check there ignores.
    tblReminders_Activated(tblReminders->currentRow());
}

void frmReminders::tblReminders_Activated(int row)
{
    if (row < 0 || row >= m_listed.size())
        return;
    const reminders::Reminder& r = m_listed.at(row);
    const Sfile::ReadResult read = Sfile::ReadOrderFileAt(m_session.folder(), r.order.file);
    // A notice and an opened order do not exclude each other: the notice is shown first, and the
    // new order still goes ahead if the file was opened.
    if (read.notice)
        platform::MsgBox(*read.notice);
    if (!read.opened)
        return;
    // Items "12 roses" and a total of " 45.00 " become "12 roses, 45.00"; a blank total is left
    // out together with its comma. The receiver gets the old order, the new date and this text.
    QStringList lastTime { reminders::itemsText(r.order) };
    if (!r.order.total.trimmed().isEmpty())
        lastTime.append(r.order.total.trimmed());
    emit newOrderAsked(read.opened->order, r.date, lastTime.join(QStringLiteral(", ")));
}

void frmReminders::cmdPrint_Click()
{
    // What is printed is m_listed, so called reminders hidden from the table are missing on paper
    // too, and an empty list prints nothing.
    if (m_listed.isEmpty())
        return;
    // Under the preview's page header, its pages counted from 1.
    qint16 page = 0;
    printOnPaper(callListPrintout(
                     m_listed, platform::clock::now().date(), spnDays->value(), platform::clock::locale()),
        m_session.folder(), this, [&page](platform::PrintTarget& paper) { printPageHeader(paper, page); });
    tblReminders->setFocus();
}

} // namespace forms
