#include "forms/frmdeliveries.h"

#include "forms/cardchargeddialog.h"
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
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>

namespace forms {
namespace {

QString money(double value)
{
    return QString::number(value, 'f', 2);
}

QString counted(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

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
    setAttribute(Qt::WA_DeleteOnClose);
    const QStringList headers { QStringLiteral("Time"), QStringLiteral("Deliver to"),
        QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("Phone"), QStringLiteral("Items"),
        QStringLiteral("Occasion"), QStringLiteral("Contact type"), QStringLiteral("Total"),
        QStringLiteral("File") };
    tblOrders->setColumnCount(int(headers.size()));
    tblOrders->setHorizontalHeaderLabels(headers);
    tblOrders->verticalHeader()->hide();
    tblOrders->horizontalHeader()->setStretchLastSection(true);

    connect(optDeliveriesOn, &QRadioButton::toggled, this, &frmDeliveries::showDay);
    connect(dtpDay, &QDateEdit::dateChanged, this, &frmDeliveries::showDay);
    connect(cmdPreviousDay, &QPushButton::clicked, this, &frmDeliveries::cmdPreviousDay_Click);
    connect(cmdNextDay, &QPushButton::clicked, this, &frmDeliveries::cmdNextDay_Click);
    connect(cmdShowProblems, &QPushButton::clicked, this, &frmDeliveries::cmdShowProblems_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmDeliveries::cmdPrint_Click);
    connect(cmdPrintTickets, &QPushButton::clicked, this, &frmDeliveries::cmdPrintTickets_Click);
    connect(cmdCardCharged, &QPushButton::clicked, this, &frmDeliveries::cmdCardCharged_Click);
    // Return and a double click on a row.
    connect(tblOrders, &QTableWidget::activated, this,
        [this](const QModelIndex& at) { tblOrders_Activated(at.row()); });
    const auto shortcut = [this](const QKeySequence& keys, auto handler) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), &frmDeliveries::cmdPreviousDay_Click);
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), &frmDeliveries::cmdNextDay_Click);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &frmDeliveries::cmdPrint_Click);
    shortcut(QKeySequence(Qt::Key_F5), [this] { index().refresh(); });
    shortcut(QKeySequence(Qt::Key_Escape), &QWidget::close);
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
    const QSignalBlocker quiet(dtpDay);
    dtpDay->setDate(platform::clock::now().date());
    showDay();
    showProgress();
}

void frmDeliveries::Show(const QWidget* beside)
{
    if (!m_placed) {
        m_placed = true;
        place(beside);
        tblOrders->setFocus();
    }
    show();
    raise();
    activateWindow();
}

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
    const QSize framed = this->size() + frame;
    const int x = roomBeside ? beside.right() + 1 : std::max(room.left(), room.right() + 1 - framed.width());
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

void frmDeliveries::showDay()
{
    const daylist::Choice choice
        = optDeliveriesOn->isChecked() ? daylist::Choice::DeliveriesOn : daylist::Choice::OrdersTakenOn;
    m_day = daylist::listDay(index().store(), choice, dtpDay->date());
    const QByteArray selected
        = tblOrders->currentRow() >= 0 && tblOrders->currentRow() < tblOrders->rowCount()
        ? tblOrders->item(tblOrders->currentRow(), 9)->data(Qt::UserRole).toByteArray()
        : QByteArray();
    tblOrders->setRowCount(int(m_day.rows.size()));
    for (int r = 0; r < m_day.rows.size(); ++r) {
        const daylist::Row& row = m_day.rows.at(r);
        const QStringList cells { row.time, row.order.delDeliverTo, row.address, row.order.delCity, row.phone,
            row.items, row.occasion, row.contactType, row.order.total, row.order.fileName };
        for (int c = 0; c < cells.size(); ++c)
            tblOrders->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        tblOrders->item(r, 8)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tblOrders->item(r, 9)->setData(Qt::UserRole, row.order.file.name);
        if (row.order.file.name == selected)
            tblOrders->setCurrentCell(r, 0);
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
    QStringList totals { totalsText(m_day.totals, counts.join(QStringLiteral(", "))) };
    for (const daylist::Totals& t : m_day.byContactType)
        totals.append(totalsText(t,
            QStringLiteral("%1 %2").arg(t.count).arg(
                t.contactType.isEmpty() ? QStringLiteral("without a contact type") : t.contactType)));
    QString text = totals.takeFirst();
    if (!totals.isEmpty())
        text += QStringLiteral(": ") + totals.join(QStringLiteral("; "));
    if (!m_day.totals.notNumbers.isEmpty())
        text += QStringLiteral(". Totals that are not numbers: ")
            + m_day.totals.notNumbers.join(QStringLiteral(", "));
    lblTotals->setText(text);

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
    lblProblems->setText(problems.join(QStringLiteral("; ")));
    lblProblems->setVisible(!problems.isEmpty());
    cmdShowProblems->setVisible(!problems.isEmpty());
}

void frmDeliveries::showProgress()
{
    prgIndex->setVisible(!index().isComplete());
    prgIndex->setMaximum(std::max(1, index().filesFound()));
    prgIndex->setValue(index().filesRead());
}

void frmDeliveries::cmdPreviousDay_Click()
{
    dtpDay->setDate(dtpDay->date().addDays(-1));
}

void frmDeliveries::cmdNextDay_Click()
{
    dtpDay->setDate(dtpDay->date().addDays(1));
}

void frmDeliveries::cmdShowProblems_Click()
{
    QStringList lines;
    if (!m_day.unreadable.isEmpty()) {
        lines.append(QStringLiteral("These order files could not be read:"));
        for (const daylist::Problem& p : m_day.unreadable)
            lines.append(QStringLiteral("%1: %2").arg(p.fileName, p.reason));
    }
    if (!m_day.notADate.isEmpty()) {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(QStringLiteral("These orders have a date that is not a date:"));
        for (const daylist::Problem& p : m_day.notADate)
            lines.append(QStringLiteral("%1: %2").arg(p.fileName, p.reason));
    }
    platform::MsgBox(lines.join(QLatin1Char('\n')), platform::vbInformation, QStringLiteral("Deliveries"));
}

void frmDeliveries::cmdPrint_Click()
{
    // Every sheet carries the preview's page header, its pages counted from 1.
    qint16 page = 0;
    printOnPaper(dayPrintout(m_day, platform::clock::locale(),
                     shopsettings::heading(m_session.shopSettings().settings)),
        m_session.folder(), this, [&page](platform::PrintTarget& paper) { printPageHeader(paper, page); });
}

// The listed orders are read again from their files, whole: the index keeps only what the list
// shows. An order whose file can no longer be read is left out, and the clerk is told which.
void frmDeliveries::cmdPrintTickets_Click()
{
    if (m_day.rows.isEmpty())
        return;
    QList<NamedOrder> orders;
    QStringList leftOut;
    int wiredOut = 0;
    for (const daylist::Row& row : std::as_const(m_day.rows)) {
        // The other florist makes it: no ticket of ours.
        if (row.wiredOut) {
            ++wiredOut;
            continue;
        }
        const Sfile::ReadResult read = Sfile::ReadOrderFileAt(m_session.folder(), row.order.file.name);
        if (read.opened)
            orders.append({ read.opened->order, read.opened->file.name() });
        else
            leftOut.append(row.order.fileName);
    }
    const QString on = m_day.choice == daylist::Choice::DeliveriesOn
        ? QStringLiteral("Tickets of the deliveries on ")
        : QStringLiteral("Tickets of the orders taken on ");
    const QString left = wiredOut == 0
        ? QString()
        : QStringLiteral("%1 left out: the other florist makes and delivers %2")
              .arg(counted(wiredOut, "wired-out order", "wired-out orders"),
                  QLatin1String(wiredOut == 1 ? "it" : "them"));
    if (!orders.isEmpty())
        printOnPaper(ticketsPrintout(orders, platform::clock::now().date(),
                         on + m_day.date.toString(QStringLiteral("yyyy-MM-dd")),
                         shopsettings::heading(m_session.shopSettings().settings)),
            m_session.folder(), this, {}, left);
    else if (!left.isEmpty())
        sbrDeliveries->showMessage(QStringLiteral("No tickets printed; ") + left);
    if (!leftOut.isEmpty())
        platform::MsgBox(
            QStringLiteral("These orders' files could no longer be read, and their tickets were not "
                           "printed:\n%1")
                .arg(leftOut.join(QLatin1Char('\n'))),
            platform::vbExclamation, QStringLiteral("Deliveries"));
    returnTo(this);
}

void frmDeliveries::tblOrders_Activated(int row)
{
    if (row >= 0 && row < m_day.rows.size())
        emit orderChosen(m_day.rows.at(row).order.file.name);
}

} // namespace forms

namespace forms {

void frmDeliveries::cmdCardCharged_Click()
{
    QList<int> rows;
    for (const QModelIndex& at : tblOrders->selectionModel()->selectedIndexes()) {
        if (!rows.contains(at.row()))
            rows.append(at.row());
    }
    if (rows.isEmpty() && tblOrders->currentRow() >= 0)
        rows.append(tblOrders->currentRow());
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() || m_day.rows.isEmpty())
        return;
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
        const cardcharge::Result r = cardcharge::chargeCard(m_session.folder(), order.file.name, std::nullopt,
            answer->approvalCode, answer->initials, order.contactType, order.delAddress);
        if (r.outcome == cardcharge::Result::Masked)
            ++charged;
        else
            told.append(r.notice.text);
    }
    index().refresh();
    sbrDeliveries->showMessage(charged == 1 ? QStringLiteral("1 order marked charged")
                                            : QStringLiteral("%1 orders marked charged").arg(charged));
    if (!told.isEmpty())
        platform::MsgBox(
            told.join(QLatin1Char('\n')), platform::vbExclamation, QStringLiteral("Card charged"));
}

} // namespace forms
