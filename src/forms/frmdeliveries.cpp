/*
 * Shows the orders of one day with their totals, problems and reminders, and lets the clerk mark,
 * charge, open and print them. showDay takes the day from the session's index into m_day and fills
 * the table from it; it runs again when the day, the choice or the filter changes and when the
 * index reports a change. Row r of the table is m_day.rows.at(r), which the handlers rely on.
 * Marking and charging work on the orders folder and then have the index look again, so that the
 * list follows the files.
 */
#include "forms/frmdeliveries.h"

#include "forms/cardchargeddialog.h"
#include "forms/frmmark.h"
#include "forms/frmorderlist.h"
#include "forms/paperrun.h"
#include "modules/cardcharge.h"
#include "modules/dayprintout.h"
#include "modules/orderindex.h"
#include "modules/orderprintout.h"
#include "modules/sfile.h"
#include "modules/shopsettings.h"
#include "modules/ticket.h"
#include "platform/core/clock.h"
#include "platform/session/dialogs.h"
#include "platform/surface/printtarget.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>

namespace forms {
namespace {

// QString::number takes no notice of the locale: 1234.5 gives "1234.50", with a point and no
// thousands separator.
QString money(double value)
{
    return QString::number(value, 'f', 2);
}

// The column of the file's name, whose item carries the name's bytes, and of the status.
constexpr int FileColumn = 9;
// Both count from 0 in the constructor's headers and in the cells of showDay, where File is the
// tenth of eleven. showDay also writes 8 for Total and 9 for File as plain numbers, so a column
// put in before them moves those as well.
constexpr int StatusColumn = 10;

// An order as the messages and lists name it: "6.25Smith.DAT (Smith Jr)".
QString orderName(const orderindex::Entry& e)
{
    return e.delDeliverTo.trimmed().isEmpty()
        ? e.fileName
        : QStringLiteral("%1 (%2)").arg(e.fileName, e.delDeliverTo.trimmed());
}

// The kind decides which marks an order can take; it rests on the contact type and the delivery
// address alone.
orderstatus::OrderKind kindOf(const orderindex::Entry& e)
{
    return orderstatus::kindOf(e.contactType, e.delAddress);
}

// A date that could not be understood is shown as the clerk typed it.
QString dateText(const std::optional<QDate>& date, const QString& asTyped)
{
    return date ? platform::clock::shortDateText(*date, platform::clock::locale()) : asTyped;
}

// The singular is for exactly 1: 0 gives "0 deliveries", 1 "1 delivery". The words go through
// QLatin1String, so keep them to Latin-1.
QString counted(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// For example what "3 orders", a sum of 120.5 and one total that is no number give "3 orders,
// 120.50 (1 not a number)".
QString totalsText(const daylist::Totals& t, const QString& what)
{
    QString text = QStringLiteral("%1, %2").arg(what, money(t.sum));
    if (!t.notNumbers.isEmpty())
        text += QStringLiteral(" (%1 not a number)").arg(t.notNumbers.size());
    return text;
}

} // namespace

frmDeliveries::frmDeliveries(OrdersSession& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    setupUi(this);
    // Closing destroys the window, and with it the day shown and the place it was given.
    setAttribute(Qt::WA_DeleteOnClose);
    const QStringList headers { QStringLiteral("Time"), QStringLiteral("Deliver to"),
        QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("Phone"), QStringLiteral("Items"),
        QStringLiteral("Occasion"), QStringLiteral("Contact type"), QStringLiteral("Total"),
        QStringLiteral("File"), QStringLiteral("Status") };
    tblOrders->setColumnCount(int(headers.size()));
    tblOrders->setHorizontalHeaderLabels(headers);
    tblOrders->verticalHeader()->hide();
    tblOrders->horizontalHeader()->setStretchLastSection(true);

    // toggled comes for switching on and for switching off, so one connection covers both
    // directions and lists the day once.
    connect(optDeliveriesOn, &QRadioButton::toggled, this, &frmDeliveries::showDay);
    connect(dtpDay, &QDateEdit::dateChanged, this, &frmDeliveries::showDay);
    connect(cmdPreviousDay, &QPushButton::clicked, this, &frmDeliveries::cmdPreviousDay_Click);
    connect(cmdNextDay, &QPushButton::clicked, this, &frmDeliveries::cmdNextDay_Click);
    connect(cmdShowProblems, &QPushButton::clicked, this, &frmDeliveries::cmdShowProblems_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmDeliveries::cmdPrint_Click);
    connect(cmdPrintTickets, &QPushButton::clicked, this, &frmDeliveries::cmdPrintTickets_Click);
    connect(chkNotYetDelivered, &QCheckBox::toggled, this, &frmDeliveries::showDay);
    connect(cmdShowUndelivered, &QPushButton::clicked, this, &frmDeliveries::cmdShowUndelivered_Click);
    connect(cmdShowUnconfirmed, &QPushButton::clicked, this, &frmDeliveries::cmdShowUnconfirmed_Click);
    connect(cmdPrintRoute, &QPushButton::clicked, this, &frmDeliveries::cmdPrintRoute_Click);
    const std::pair<QPushButton*, orderstatus::Event> marks[] = {
        { cmdMade, orderstatus::Event::Made },
        { cmdOut, orderstatus::Event::Out },
        { cmdDelivered, orderstatus::Event::Delivered },
        { cmdNotDelivered, orderstatus::Event::NotDelivered },
        { cmdPickedUp, orderstatus::Event::PickedUp },
        { cmdConfirmed, orderstatus::Event::Confirmed },
        { cmdCancelOrder, orderstatus::Event::Cancelled },
        { cmdReopen, orderstatus::Event::Reopened },
    };
    // The event is copied under a new name because C++17 does not let a lambda capture a
    // structured binding directly.
    for (const auto& [button, event] : marks)
        connect(button, &QPushButton::clicked, this, [this, e = event] { markSelected(e); });
    // The history line, the route button and the mark buttons depend on the current row, so they
    // follow it and not the selection.
    connect(tblOrders, &QTableWidget::currentCellChanged, this, &frmDeliveries::showHistory);
    connect(cmdCardCharged, &QPushButton::clicked, this, &frmDeliveries::cmdCardCharged_Click);
    // Return and a double click on a row.
    connect(tblOrders, &QTableWidget::activated, this,
        [this](const QModelIndex& at) { tblOrders_Activated(at.row()); });
    // Takes a member function or a lambda alike; the window owns the QShortcut objects and deletes
    // them with itself.
    const auto shortcut = [this](const QKeySequence& keys, auto handler) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), &frmDeliveries::cmdPreviousDay_Click);
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), &frmDeliveries::cmdNextDay_Click);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &frmDeliveries::cmdPrint_Click);
    shortcut(QKeySequence(Qt::Key_F5), [this] { index().refresh(); });
    shortcut(QKeySequence(Qt::Key_Escape), &QWidget::close);
    // Other counters' saves and this window's own marks reach the list through this signal, so a
    // handler need not fill the table itself.
    connect(&index(), &orderindex::OrderIndex::changed, this, &frmDeliveries::showDay);
    connect(&index(), &orderindex::OrderIndex::progress, this, &frmDeliveries::showProgress);
}

frmDeliveries::~frmDeliveries() = default;

void frmDeliveries::Initialize()
{ }

void frmDeliveries::Load()
{
    const QLocale locale = platform::clock::locale();
    dtpDay->setLocale(locale);
    dtpDay->setDisplayFormat(platform::clock::shortDateFormat(locale));
    // Without this, setDate would emit dateChanged and list the day once more than the showDay
    // call below, which is needed in any case for a date that does not change.
    const QSignalBlocker quiet(dtpDay);
    dtpDay->setDate(platform::clock::now().date());
    showDay();
    showProgress();
}

void frmDeliveries::Show(const QWidget* beside)
{
    // Placed on the first Show only; afterwards the window stays where the clerk has moved it.
    if (!m_placed) {
        m_placed = true;
        place(beside);
        tblOrders->setFocus();
    }
    show();
    raise();
    activateWindow();
}

// Worked in frame coordinates, where QRect::right() is the last pixel inside, hence the + 1s. Say
// the room is 1920 wide from 0, the form's frame covers 0 to 999 and a frame adds 16: 1919 - 999 -
// 16 leaves 904 beside it. If the controls need 700, the window goes to x = 1000, at most 904
// wide. If they need 950, it may be up to 1920 - 499 - 16 = 1405 wide and is set against the right
// edge of the screen.
void frmDeliveries::place(const QWidget* form)
{
    const QScreen* screen = form ? form->screen() : this->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The window is framed as the form is; it is never larger than the screen (its table scrolls).
    const QSize frame = form ? form->frameGeometry().size() - form->size() : QSize();
    QSize size(
        std::min(width(), room.width() - frame.width()), std::min(height(), room.height() - frame.height()));
    if (!form) {
        // What the controls need wins over the size that would fit the screen.
        resize(size.expandedTo(minimumSizeHint()));
        move(room.topLeft());
        return;
    }
    // Beside the form where there is room for the window (narrowed to it, down to what its
    // controls need); otherwise over the form's right half, so that the form's left part, where
    // the sender is keyed, stays in view.
    const QRect beside = form->frameGeometry();
    const int besideWidth = room.right() - beside.right() - frame.width();
    const bool roomBeside = besideWidth >= minimumSizeHint().width();
    size.setWidth(std::min(
        size.width(), roomBeside ? besideWidth : room.right() + 1 - beside.center().x() - frame.width()));
    resize(size.expandedTo(minimumSizeHint()));
    // Taken from the size after resize(), which may be larger than asked for; the place is worked
    // out from what the window really has.
    const QSize framed = this->size() + frame;
    const int x = roomBeside ? beside.right() + 1 : std::max(room.left(), room.right() + 1 - framed.width());
    // The top lines up with the form's, moved up as far as needed to show the bottom. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp does not allow:
    // in a room 1040 high from 0, a window 1100 high would give -60, and is put at 0.
    const int y
        = std::clamp(beside.top(), room.top(), std::max(room.top(), room.bottom() + 1 - framed.height()));
    move(x, y);
}

bool frmDeliveries::event(QEvent* event)
{
    // A share sends no change notices: the folder is looked at again when the window comes forward.
    if (event->type() == QEvent::WindowActivate && !index().followsChanges())
        index().lookAgain();
    return QWidget::event(event);
}

// Makes the whole window anew from the index: m_day and the reminders first, then the table, the
// totals, the problems and last the history. The current row and the selection are carried over by
// file name, since the same order may now stand in another row or be gone.
void frmDeliveries::showDay()
{
    const daylist::Choice choice
        = optDeliveriesOn->isChecked() ? daylist::Choice::DeliveriesOn : daylist::Choice::OrdersTakenOn;
    m_day = daylist::listDay(index().store(), choice, dtpDay->date(), chkNotYetDelivered->isChecked());
    // Reckoned from today, whatever day is shown.
    m_reminders = daylist::remindersOf(index().store(), platform::clock::now().date());
    // The table still has its old rows here while m_day is already new, so the names come from the
    // items and not from m_day.
    const QByteArray selected
        = tblOrders->currentRow() >= 0 && tblOrders->currentRow() < tblOrders->rowCount()
        ? tblOrders->item(tblOrders->currentRow(), 9)->data(Qt::UserRole).toByteArray()
        : QByteArray();
    // The rows selected stay selected while the list is made again (a mark, another counter's save).
    QList<QByteArray> selection;
    for (const int r : selectedRows())
        selection.append(tblOrders->item(r, FileColumn)->data(Qt::UserRole).toByteArray());
    // Filling the table would otherwise call showHistory for each change of the current cell, with
    // the table half made. It is called once at the end instead.
    const QSignalBlocker quiet(tblOrders);
    tblOrders->clearSelection();
    tblOrders->setRowCount(int(m_day.rows.size()));
    for (int r = 0; r < m_day.rows.size(); ++r) {
        const daylist::Row& row = m_day.rows.at(r);
        const QStringList cells { row.time, row.order.delDeliverTo, row.address, row.order.delCity, row.phone,
            row.items, row.occasion, row.contactType, row.order.total, row.order.fileName, row.statusText };
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            // A cancelled order stays in the list, struck out.
            if (row.cancelled) {
                QFont font = item->font();
                font.setStrikeOut(true);
                item->setFont(font);
            }
            tblOrders->setItem(r, c, item);
        }
        tblOrders->item(r, 8)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The cell shows the name as text; the bytes kept beside it are what the next showDay
        // compares, and they identify the file exactly.
        tblOrders->item(r, 9)->setData(Qt::UserRole, row.order.file.name);
        if (!row.order.statusUnreadable.isEmpty())
            tblOrders->item(r, StatusColumn)
                ->setToolTip(QStringLiteral("%1.status cannot be read: %2")
                                 .arg(row.order.fileName, row.order.statusUnreadable));
        // NoUpdate moves the current cell and leaves the selection alone; the next step then
        // selects the rows that were selected before. Without it the current cell would be
        // selected on its own.
        if (row.order.file.name == selected)
            tblOrders->setCurrentCell(r, 0, QItemSelectionModel::NoUpdate);
        if (selection.contains(row.order.file.name))
            tblOrders->selectionModel()->select(
                tblOrders->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // A row is always current, so that the table's focus names one (a screen reader says it).
    if (tblOrders->rowCount() > 0 && (tblOrders->currentRow() < 0 || selected.isEmpty()))
        tblOrders->setCurrentCell(0, 0);
    tblOrders->resizeColumnsToContents();

    const bool deliveries = choice == daylist::Choice::DeliveriesOn;
    // Pickups and wired-out orders are no deliveries of ours: counted apart.
    QStringList counts { deliveries ? counted(m_day.deliveries, "delivery", "deliveries")
                                    : counted(m_day.totals.count, "order", "orders") };
    if (deliveries && m_day.pickups > 0)
        counts.append(counted(m_day.pickups, "pickup", "pickups"));
    if (deliveries && m_day.wiredOut > 0)
        counts.append(counted(m_day.wiredOut, "wired out", "wired out"));
    // The first text is for the whole day and the rest are for the contact types. Three deliveries
    // and a pickup, none with a contact type, worth 240 together, read "3 deliveries, 1 pickup,
    // 240.00: 4 without a contact type, 240.00".
    QStringList totals { totalsText(m_day.totals, counts.join(QStringLiteral(", "))) };
    for (const daylist::Totals& t : m_day.byContactType)
        totals.append(totalsText(t,
            QStringLiteral("%1 %2").arg(t.count).arg(
                t.contactType.isEmpty() ? QStringLiteral("without a contact type") : t.contactType)));
    QString text = totals.takeFirst();
    if (!totals.isEmpty())
        text += QStringLiteral(": ") + totals.join(QStringLiteral("; "));
    // The count in brackets says how many totals are missing from the sum; this names them, so
    // that the clerk can find the orders.
    if (!m_day.totals.notNumbers.isEmpty())
        text += QStringLiteral(". Totals that are not numbers: ")
            + m_day.totals.notNumbers.join(QStringLiteral(", "));
    if (m_day.totals.cancelled > 0)
        text += QStringLiteral(". %1 cancelled").arg(m_day.totals.cancelled);
    lblTotals->setText(text);

    // Three kinds of trouble, each counted in one phrase; cmdShowProblems_Click spells out the
    // same three lists. A new kind belongs in both places.
    QStringList problems;
    if (!m_day.unreadable.isEmpty())
        problems.append(
            QStringLiteral("%1 order %2 could not be read")
                .arg(m_day.unreadable.size())
                .arg(m_day.unreadable.size() == 1 ? QStringLiteral("file") : QStringLiteral("files")));
    if (!m_day.notADate.isEmpty())
        problems.append(
            QStringLiteral("%1 %2 a %3 that is not a date")
                .arg(m_day.notADate.size())
                .arg(m_day.notADate.size() == 1 ? QStringLiteral("order has") : QStringLiteral("orders have"),
                    deliveries ? QStringLiteral("delivery date") : QStringLiteral("order date")));
    if (!m_day.statusUnreadable.isEmpty())
        problems.append(
            QStringLiteral("%1 status %2 could not be read")
                .arg(m_day.statusUnreadable.size())
                .arg(m_day.statusUnreadable.size() == 1 ? QStringLiteral("file") : QStringLiteral("files")));
    // The label and its button come and go together, so the button is there only when it has
    // something to show.
    lblProblems->setText(problems.join(QStringLiteral("; ")));
    lblProblems->setVisible(!problems.isEmpty());
    cmdShowProblems->setVisible(!problems.isEmpty());
    showReminders();
    // Needed here because the table's signals were blocked while it was filled.
    showHistory();
}

// The rows the commands work on, in the list's order. Only rows selected across all their columns
// count; with none, the current row stands in, provided it is a row of m_day. The result is empty
// only when there is neither.
QList<int> frmDeliveries::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& at : tblOrders->selectionModel()->selectedRows())
        rows.append(at.row());
    if (rows.isEmpty() && tblOrders->currentRow() >= 0 && tblOrders->currentRow() < m_day.rows.size())
        rows.append(tblOrders->currentRow());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Each label shares its condition with its button and is hidden at 0, so the plural text is seen
// from 2 upwards.
void frmDeliveries::showReminders()
{
    const qsizetype undelivered = m_reminders.undelivered.size();
    lblUndelivered->setText(undelivered == 1
            ? QStringLiteral("1 order of an earlier day is not marked delivered")
            : QStringLiteral("%1 orders of earlier days are not marked delivered").arg(undelivered));
    lblUndelivered->setVisible(undelivered > 0);
    cmdShowUndelivered->setVisible(undelivered > 0);
    const qsizetype unconfirmed = m_reminders.unconfirmed.size();
    lblUnconfirmed->setText(unconfirmed == 1
            ? QStringLiteral("1 wired-in order delivered is not confirmed to the sending florist")
            : QStringLiteral("%1 wired-in orders delivered are not confirmed to the sending florist")
                  .arg(unconfirmed));
    lblUnconfirmed->setVisible(unconfirmed > 0);
    cmdShowUnconfirmed->setVisible(unconfirmed > 0);
}

// The driver is the note of the order's last progress line, and only while its status is Out.
// Empty in the other cases, which hides the route button.
QString frmDeliveries::currentDriver() const
{
    const int r = tblOrders->currentRow();
    if (r < 0 || r >= m_day.rows.size())
        return QString();
    const daylist::Row& row = m_day.rows.at(r);
    const std::optional<orderstatus::Line> last = orderstatus::lastProgress(row.statusLines);
    if (row.status != orderstatus::Status::Out || !last)
        return QString();
    return last->note;
}

// Describes the current row: how its order was taken and marked, or why its status file cannot be
// read. It also sets the route button's text and enables the mark buttons.
void frmDeliveries::showHistory()
{
    const int r = tblOrders->currentRow();
    const bool any = r >= 0 && r < m_day.rows.size();
    if (!any) {
        lblHistory->clear();
    } else {
        const orderindex::Entry& e = m_day.rows.at(r).order;
        const QLocale locale = platform::clock::locale();
        if (!e.statusUnreadable.isEmpty()) {
            lblHistory->setText(QStringLiteral("The status file \"%1.status\" cannot be read: %2.")
                                    .arg(e.fileName, e.statusUnreadable));
        } else {
            // The time in the locale's short form, or the text as typed when it could not be read
            // as a time.
            QString taken
                = e.orderTime ? locale.toString(*e.orderTime, QLocale::ShortFormat) : e.orderTimeText;
            // U+202F is the narrow no-break space that some locale data puts before AM and PM; a
            // plain space takes its place.
            taken.replace(QChar(0x202F), QLatin1Char(' '));
            // An order taken today shows the time alone; an earlier one has its date put before
            // it.
            if (e.orderDate && *e.orderDate != platform::clock::now().date())
                taken = platform::clock::shortDateText(*e.orderDate, locale) + QLatin1Char(' ') + taken;
            lblHistory->setText(orderstatus::historyText(
                taken, m_day.rows.at(r).statusLines, platform::clock::now().date(), locale));
        }
    }
    const QString driver = currentDriver();
    cmdPrintRoute->setVisible(!driver.isEmpty());
    // A button takes a single & as the mark of its mnemonic, so one in the name is doubled: a
    // driver noted as "A&B" is set as "A&&B" and shown as "A&B". The copy leaves driver itself
    // unchanged.
    cmdPrintRoute->setText(QStringLiteral("Pr&int route for %1...")
                               .arg(QString(driver).replace(QLatin1Char('&'), QStringLiteral("&&"))));
    // Enabled for whatever order is current; whether a mark suits it is decided in markSelected,
    // which can then say why not.
    for (QPushButton* b : { cmdMade, cmdOut, cmdDelivered, cmdNotDelivered, cmdPickedUp, cmdConfirmed,
             cmdCancelOrder, cmdReopen })
        b->setEnabled(any);
}

// Marks the selected orders in three steps: sort out those that cannot take the mark, ask once for
// the rest, then write each mark. Refusals from the first and the last step are gathered in one
// list and shown in one message at the end.
void frmDeliveries::markSelected(orderstatus::Event event)
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const bool cancel = event == orderstatus::Event::Cancelled;
    const QString caption = orderstatus::eventCaption(event);
    QStringList refused;
    // Holds copies of the entries, not row numbers: the index may change and showDay remake m_day
    // while the question is open.
    QList<orderindex::Entry> can;
    for (const int r : rows) {
        const orderindex::Entry& e = m_day.rows.at(r).order;
        // Tested before refusal(), which judges by the status lines, and these are not known when
        // the file cannot be read.
        if (!e.statusUnreadable.isEmpty())
            refused.append(QStringLiteral("%1: its status file cannot be read (%2)")
                               .arg(orderName(e), e.statusUnreadable));
        else if (const std::optional<QString> why
            = orderstatus::refusal(event, kindOf(e), m_day.rows.at(r).statusLines))
            refused.append(QStringLiteral("%1: %2").arg(orderName(e), *why));
        else
            can.append(e);
    }
    const QString notMarked = cancel ? QStringLiteral("These orders were not cancelled:")
                                     : QStringLiteral("These orders were not marked \"%1\":").arg(caption);
    // When no order can take the mark, nothing is asked and only the message with the reasons
    // appears.
    if (!can.isEmpty()) {
        const QString what
            = can.size() == 1 ? orderName(can.constFirst()) : QStringLiteral("%1 orders").arg(can.size());
        const std::optional<MarkAnswer> answer = askMark(event, what, this);
        // The keys go on to the list, on every window system.
        activateWindow();
        tblOrders->setFocus();
        // Cancelling ends the whole command: no order is marked, and the refusals found so far are
        // not shown.
        if (!answer)
            return;
        QList<QByteArray> marked;
        for (const orderindex::Entry& e : std::as_const(can)) {
            // Writing can still fail for one order; its reason joins the list and the others go
            // on.
            const orderstatus::MarkResult result = orderstatus::mark(m_session.folder(), e.file.name,
                kindOf(e), event, answer->initials, answer->note, answer->receivedBy);
            if (result.outcome == orderstatus::MarkResult::Marked)
                marked.append(e.file.name);
            else
                refused.append(QStringLiteral("%1: %2").arg(orderName(e), result.reason));
        }
        // Only the orders really marked have their status read again, and only after the last mark
        // is written.
        for (const QByteArray& name : std::as_const(marked))
            index().refreshStatus(name);
    }
    if (!refused.isEmpty())
        platform::MsgBox(notMarked + QStringLiteral("\n\n") + refused.join(QLatin1Char('\n')),
            platform::vbExclamation, QStringLiteral("Deliveries"));
}

void frmDeliveries::openOrder(const QByteArray& fileName)
{
    emit orderChosen(fileName);
}

// Builds one line of text for each reminder and opens them in a modal list. The texts and file
// names are copied into the items, so the open list does not change when m_reminders does.
void frmDeliveries::cmdShowUndelivered_Click()
{
    QList<frmOrderList::Item> items;
    for (const orderindex::Entry& e : std::as_const(m_reminders.undelivered)) {
        // An order without a usable delivery date is given by the day it was taken, and says so
        // with "(ordered)".
        const QString due = e.deliveryDate
            ? dateText(e.deliveryDate, e.deliveryDateText)
            : dateText(e.orderDate, e.orderDateText) + QStringLiteral(" (ordered)");
        QString status = orderstatus::statusText(
            orderindex::statusLines(e), platform::clock::now().date(), platform::clock::locale());
        // The four texts go into one arg() call: a "%1" typed in a name or an address is then left
        // as it is and not filled in by the next one.
        items.append(
            { QStringLiteral("%1  %2, %3: %4")
                    .arg(due, orderName(e),
                        e.delAddress.trimmed().isEmpty() ? QStringLiteral("Pickup") : e.delAddress.trimmed(),
                        status),
                e.file.name });
    }
    frmOrderList list(
        QStringLiteral("Not marked delivered"),
        QStringLiteral(
            "Orders of the last %1 days not marked delivered, picked up or cancelled (Return opens one):")
            .arg(daylist::ReminderDays),
        items, [this](const QByteArray& name) { openOrder(name); }, this);
    list.exec();
}

// Works like cmdShowUndelivered_Click, but shows the last progress of each order and whom to call
// about it.
void frmDeliveries::cmdShowUnconfirmed_Click()
{
    QList<frmOrderList::Item> items;
    for (const orderindex::Entry& e : std::as_const(m_reminders.unconfirmed)) {
        const std::optional<orderstatus::Line> last = orderstatus::lastProgress(orderindex::statusLines(e));
        QStringList florist;
        // Blank parts are left out, so that a florist with only a phone number gets no stray
        // comma; with neither, the line says "(not given)".
        for (const QString& part : { e.payFloristName.trimmed(), e.payFloristPhone.trimmed() }) {
            if (!part.isEmpty())
                florist.append(part);
        }
        items.append({ QStringLiteral("%1: %2; florist: %3")
                           .arg(orderName(e),
                               last ? orderstatus::eventText(
                                   *last, platform::clock::now().date(), platform::clock::locale())
                                    : QString(),
                               florist.isEmpty() ? QStringLiteral("(not given)")
                                                 : florist.join(QStringLiteral(", "))),
            e.file.name });
    }
    frmOrderList list(
        QStringLiteral("Not confirmed"),
        QStringLiteral(
            "Wired-in orders delivered and not confirmed to the sending florist (Return opens one):"),
        items, [this](const QByteArray& name) { openOrder(name); }, this);
    list.exec();
}

void frmDeliveries::showProgress()
{
    prgIndex->setVisible(!index().isComplete());
    // At least 1, as a range of 0 to 0 would turn the bar into a busy animation.
    prgIndex->setMaximum(std::max(1, index().filesFound()));
    prgIndex->setValue(index().filesRead());
}

void frmDeliveries::cmdPreviousDay_Click()
{
    // Setting the date is enough: dateChanged calls showDay.
    dtpDay->setDate(dtpDay->date().addDays(-1));
}

void frmDeliveries::cmdNextDay_Click()
{
    dtpDay->setDate(dtpDay->date().addDays(1));
}

// Lists file by file what lblProblems only counts, from the same m_day, so the two agree.
void frmDeliveries::cmdShowProblems_Click()
{
    QStringList lines;
    if (!m_day.unreadable.isEmpty()) {
        lines.append(QStringLiteral("These order files could not be read:"));
        for (const daylist::Problem& p : m_day.unreadable)
            lines.append(QStringLiteral("%1: %2").arg(p.fileName, p.reason));
    }
    if (!m_day.notADate.isEmpty()) {
        // The empty line parts two sections; it is left out when this is the first one.
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(QStringLiteral("These orders have a date that is not a date:"));
        for (const daylist::Problem& p : m_day.notADate)
            lines.append(QStringLiteral("%1: %2").arg(p.fileName, p.reason));
    }
    if (!m_day.statusUnreadable.isEmpty()) {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(QStringLiteral("The status files of these orders could not be read (nothing is marked "
                                    "in them until they are put right):"));
        for (const daylist::Problem& p : m_day.statusUnreadable)
            lines.append(QStringLiteral("%1.status: %2").arg(p.fileName, p.reason));
    }
    platform::MsgBox(lines.join(QLatin1Char('\n')), platform::vbInformation, QStringLiteral("Deliveries"));
}

void frmDeliveries::cmdPrint_Click()
{
    // Several rows selected: the route sheet (or the list) of those alone.
    daylist::Day day = m_day;
    const QList<int> rows = selectedRows();
    // One row does not count as a choice, since a row is current whenever the list has orders: the
    // whole day is printed then. With 2 rows or more selected, only those are.
    if (rows.size() > 1) {
        day.rows.clear();
        for (const int r : rows)
            day.rows.append(m_day.rows.at(r));
    }
    // Every sheet carries the preview's page header, its pages counted from 1.
    qint16 page = 0;
    printOnPaper(
        dayPrintout(day, platform::clock::locale(), shopsettings::heading(m_session.shopSettings().settings)),
        m_session.folder(), this, [&page](platform::PrintTarget& paper) { printPageHeader(paper, page); });
}

// Prints the route of the current row's driver: the listed orders that are out with the same
// driver, whether selected or not.
void frmDeliveries::cmdPrintRoute_Click()
{
    const QString driver = currentDriver();
    if (driver.isEmpty())
        return;
    daylist::Day day = m_day;
    // Makes the sheet one of deliveries even when the window lists the orders taken on a day.
    day.choice = daylist::Choice::DeliveriesOn;
    day.rows.clear();
    for (const daylist::Row& row : std::as_const(m_day.rows)) {
        const std::optional<orderstatus::Line> last = orderstatus::lastProgress(row.statusLines);
        // The same test as in currentDriver, so the current order itself is among them. The notes
        // must match exactly: a name written with another capital is another driver.
        if (row.status == orderstatus::Status::Out && last && last->note == driver)
            day.rows.append(row);
    }
    // One counter for the whole run, handed by reference to the header of each sheet.
    qint16 page = 0;
    printOnPaper(dayPrintout(day, platform::clock::locale(),
                     shopsettings::heading(m_session.shopSettings().settings), driver),
        m_session.folder(), this, [&page](platform::PrintTarget& paper) { printPageHeader(paper, page); });
}

// The listed orders are read again from their files, whole: the index keeps only what the list
// shows. An order whose file can no longer be read is left out, and the clerk is told which.
void frmDeliveries::cmdPrintTickets_Click()
{
    // The tickets are for the whole list, not for the selected rows.
    if (m_day.rows.isEmpty())
        return;
    QList<NamedOrder> orders;
    QStringList leftOut;
    int wiredOut = 0;
    for (const daylist::Row& row : std::as_const(m_day.rows)) {
        // The other florist makes it: no ticket of ours; nor of a cancelled order.
        if (row.wiredOut) {
            // Counted, because the clerk is told about them; cancelled orders are passed over in
            // silence. Of 5 orders with 1 wired out, 1 cancelled and 1 unreadable, 2 tickets are
            // printed, the note speaks of 1 wired-out order and the message names 1 file.
            ++wiredOut;
            continue;
        }
        if (row.cancelled)
            continue;
        const Sfile::ReadResult read = Sfile::ReadOrderFileAt(m_session.folder(), row.order.file.name);
        if (read.opened)
            orders.append({ read.opened->order, read.opened->file.name() });
        else
            leftOut.append(row.order.fileName);
    }
    // The day is added to this year first, in the same form whatever the locale, unlike the dates
    // on the screen.
    const QString on = m_day.choice == daylist::Choice::DeliveriesOn
        ? QStringLiteral("Tickets of the deliveries on ")
        : QStringLiteral("Tickets of the orders taken on ");
    // Empty when there is nothing to tell; the tests below rely on that.
    const QString left = wiredOut == 0
        ? QString()
        : QStringLiteral("%1 left out: the other florist makes and delivers %2")
              .arg(counted(wiredOut, "wired-out order", "wired-out orders"),
                  QLatin1String(wiredOut == 1 ? "it" : "them"));
    // The note on wired-out orders goes along with the printing. When no ticket is left to print
    // there is no run to carry it, so it goes to the status bar.
    if (!orders.isEmpty())
        printOnPaper(ticketsPrintout(orders, platform::clock::now().date(),
                         on + m_day.date.toString(QStringLiteral("yyyy-MM-dd")),
                         shopsettings::heading(m_session.shopSettings().settings)),
            m_session.folder(), this, {}, left);
    else if (!left.isEmpty())
        sbrDeliveries->showMessage(QStringLiteral("No tickets printed; ") + left);
    // Told after the printing, so that one unreadable file does not hold up the other tickets.
    if (!leftOut.isEmpty())
        platform::MsgBox(
            QStringLiteral("These orders' files could no longer be read, and their tickets were not "
                           "printed:\n%1")
                .arg(leftOut.join(QLatin1Char('\n'))),
            platform::vbExclamation, QStringLiteral("Deliveries"));
    returnTo(this);
}

// Opens nothing itself: it gives the file's name to whoever listens to orderChosen. A row outside
// m_day is ignored.
void frmDeliveries::tblOrders_Activated(int row)
{
    if (row >= 0 && row < m_day.rows.size())
        emit orderChosen(m_day.rows.at(row).order.file.name);
}

} // namespace forms

namespace forms {

// Asks once for the approval code and the initials and charges the selected orders with them, one
// after another. An order that fails does not stop the rest.
void frmDeliveries::cmdCardCharged_Click()
{
    QList<int> rows;
    // Goes by selected cells, so unlike in selectedRows a row counts even when only part of it is
    // selected. A row with several selected cells is taken once.
    for (const QModelIndex& at : tblOrders->selectionModel()->selectedIndexes()) {
        if (!rows.contains(at.row()))
            rows.append(at.row());
    }
    if (rows.isEmpty() && tblOrders->currentRow() >= 0)
        rows.append(tblOrders->currentRow());
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() || m_day.rows.isEmpty())
        return;
    // A single order is named by its file, several by their number, such as "12 orders".
    const QString what = rows.size() == 1 ? m_day.rows.at(rows.first()).order.fileName
                                          : QStringLiteral("%1 orders").arg(rows.size());
    const std::optional<CardChargedDialog::Answer> answer = CardChargedDialog::ask(what, this);
    activateWindow();
    if (!answer)
        return;
    QStringList told;
    int charged = 0;
    for (const int row : std::as_const(rows)) {
        const orderindex::Entry& order = m_day.rows.at(row).order;
        // The same approval code and initials go to each order; the contact type and the address
        // are the order's own, the two values its kind is worked out from.
        const cardcharge::Result r = cardcharge::chargeCard(m_session.folder(), order.file.name, std::nullopt,
            answer->approvalCode, answer->initials, order.contactType, order.delAddress);
        // Masked is the one outcome counted as charged; for the others the notice's text is kept
        // for the message at the end.
        if (r.outcome == cardcharge::Result::Masked)
            ++charged;
        else
            told.append(r.notice.text);
    }
    // Once, after the last order, so that the index looks at the folder with the whole batch done.
    index().refresh();
    sbrDeliveries->showMessage(charged == 1 ? QStringLiteral("1 order marked charged")
                                            : QStringLiteral("%1 orders marked charged").arg(charged));
    // The status bar has the count of those charged; the message appears only when some order has
    // something to tell.
    if (!told.isEmpty())
        platform::MsgBox(
            told.join(QLatin1Char('\n')), platform::vbExclamation, QStringLiteral("Card charged"));
}

} // namespace forms
