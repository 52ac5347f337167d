/*
 * Lists the order files that hold or may hold a whole card number and masks the ones the clerk
 * selects. showFiles builds m_listed from three sources: the index's records, read again from
 * disk; the orders masked but not marked charged; and the files the index could not read. It then
 * fills the table in the same order, so a table row number is also an index into m_listed.
 * cmdKeepLastFour_Click relies on that, masks row by row and lists again. The index's changed
 * signal leads back to showFiles too.
 */
#include "forms/frmcardnumbers.h"

#include "modules/cardcharge.h"
#include "modules/orderindex.h"
#include "modules/orderstatus.h"
#include "orderfile/cardline.h"
#include "orderfile/orderfile.h"
#include "orderfile/shopwords.h"
#include "platform/core/clock.h"
#include "platform/core/readfile.h"
#include "platform/session/dialogs.h"

#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>

#include <algorithm>

namespace forms {
namespace {

const QString Title = QStringLiteral("Card numbers");

// In the order of the header labels and of the cells in showFiles, which must change together;
// Columns, the last, is their count.
enum Column { OrderDate, Customer, ContactType, Total, Charged, Note, File, Columns };

// Reads the status file now instead of asking the index. A Charged line counts only where inForce
// has true at the same position, so one no longer in force is passed over; a position that list
// does not reach counts as in force.
bool markedCharged(const platform::Folder& folder, const QByteArray& name)
{
    const orderstatus::Reading status = orderstatus::read(folder, name);
    const QList<bool> inForce = orderstatus::inForce(status.lines);
    for (qsizetype i = 0; i < status.lines.size(); ++i) {
        if (status.lines.at(i).event == orderstatus::Event::Charged && inForce.value(i, true))
            return true;
    }
    return false;
}

QString counted(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 order file") : QStringLiteral("%1 order files").arg(n);
}

} // namespace

frmCardNumbers::frmCardNumbers(OrdersSession& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    setupUi(this);
    // Closing destroys the window and its list, so nothing may use it after close().
    setAttribute(Qt::WA_DeleteOnClose);
    tblFiles->setColumnCount(Columns);
    tblFiles->setHorizontalHeaderLabels({ QStringLiteral("Order date"), QStringLiteral("Customer"),
        QStringLiteral("Contact type"), QStringLiteral("Total"), QStringLiteral("Charged"),
        QStringLiteral("Card number"), QStringLiteral("File") });
    tblFiles->verticalHeader()->hide();
    tblFiles->horizontalHeader()->setStretchLastSection(true);
    connect(cmdKeepLastFour, &QPushButton::clicked, this, &frmCardNumbers::cmdKeepLastFour_Click);
    // F5 does not list by itself: it refreshes the index, whose changed signal calls showFiles.
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
        [this] { index().refresh(); });
    connect(&index(), &orderindex::OrderIndex::changed, this, &frmCardNumbers::showFiles);
    connect(&index(), &orderindex::OrderIndex::progress, this, &frmCardNumbers::showProgress);
}

frmCardNumbers::~frmCardNumbers() = default;

void frmCardNumbers::Initialize()
{ }

void frmCardNumbers::Load()
{
    // Shows what the index knows at this moment; while it is still reading, its signals bring the
    // rest.
    showFiles();
    showProgress();
    tblFiles->setFocus();
}

void frmCardNumbers::Show()
{
    show();
    raise();
    activateWindow();
}

bool frmCardNumbers::event(QEvent* event)
{
    // A share sends no change notices: the folder is looked at again when the window comes forward.
    if (event->type() == QEvent::WindowActivate && !index().followsChanges())
        index().refresh();
    return QWidget::event(event);
}

void frmCardNumbers::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmCardNumbers::showProgress()
{
    prgIndex->setVisible(!index().isComplete());
    // At least 1, because a progress bar whose range is 0 to 0 shows a busy animation instead of a
    // value.
    prgIndex->setMaximum(std::max(1, index().filesFound()));
    prgIndex->setValue(index().filesRead());
}

void frmCardNumbers::showFiles()
{
    const platform::Folder& folder = m_session.folder();
    const QString mayHold = QStringLiteral("cannot be read: may hold a card number");
    // Only the files the index found holding a whole number are read again, for the Luhn check.
    QList<Listed> orders, unreadable;
    QList<orderindex::Entry> entries;
    // The entries are copied out first, so that the file reads below start after the walk through
    // the store has ended.
    index().store().forEach([&entries](const orderindex::Record& r) {
        if (r.isOrder() && r.wholeCardNumber())
            entries.append(r.entry());
    });
    for (const orderindex::Entry& e : std::as_const(entries)) {
        Listed l;
        l.name = e.file.name;
        l.fileName = e.fileName;
        l.orderDate = e.orderDate;
        l.orderDateText = e.orderDateText;
        l.customer = e.senCustomer;
        l.contactType = shopwords::contactType(e.contactType);
        l.total = e.total;
        l.charged = markedCharged(folder, e.file.name);
        const platform::ReadResult read
            = platform::readFileAt(folder, QFile::decodeName(e.file.name), orderfile::MaxFileSize);
        // Empty both when the file could not be read and when its bytes do not decode to an order;
        // either way the row says that it may hold a number.
        const std::optional<OrderSnapshot> order
            = read.ok ? orderfile::decode(read.bytes).order : std::optional<OrderSnapshot>();
        if (!order) {
            l.note = mayHold;
        } else {
            const orderfile::WholeCardNumbers numbers = orderfile::wholeCardNumbers(order->txtPAYccnumber);
            // Masked at another counter since the index read it.
            if (numbers.isEmpty())
                continue;
            if (!numbers.allValid)
                l.note = QStringLiteral("not a valid card number");
            // Set only for a file that was decoded. A row without bytes is reported and skipped by
            // "Keep last four"; a number that failed the check has its bytes and can be masked
            // like the others.
            l.bytes = read.bytes;
        }
        orders.append(l);
    }
    // The orders whose card this counter masked while their charge could not be noted: listed
    // until it is (or the file is gone or holds a whole number again).
    for (const QByteArray& name : cardcharge::notMarkedCharged(folder)) {
        const platform::ReadResult read
            = platform::readFileAt(folder, QFile::decodeName(name), orderfile::MaxFileSize);
        const std::optional<OrderSnapshot> order
            = read.ok ? orderfile::decode(read.bytes).order : std::optional<OrderSnapshot>();
        // An empty card line holds no whole number either; the asterisk is what tells a masked one
        // from it. As whole numbers are refused here, an order listed by the loop above is not
        // listed twice.
        if (!order || markedCharged(folder, name)
            || !orderfile::wholeCardNumbers(order->txtPAYccnumber).isEmpty()
            || !order->txtPAYccnumber.contains(QLatin1Char('*'))) {
            cardcharge::rememberNotMarked(folder, name, false);
            continue;
        }
        Listed l;
        l.name = name;
        l.fileName = platform::Folder::displayName(name);
        // These rows do not come from an index entry, so the date is worked out here from the
        // order's own text.
        l.orderDate = platform::clock::readDate(
            order->txtSENDate, platform::clock::now().date(), platform::clock::locale());
        l.orderDateText = order->txtSENDate;
        l.customer = order->txtSENCustomer;
        l.contactType = shopwords::contactType(order->cmbcontacttypeListIndex);
        l.total = order->txtADDTotal;
        l.note = QStringLiteral("masked, not marked charged");
        l.bytes = read.bytes;
        orders.append(l);
    }
    // Oldest first; an order date that is not a date by its text, after the dates.
    std::sort(orders.begin(), orders.end(), [](const Listed& a, const Listed& b) {
        if (a.orderDate.has_value() != b.orderDate.has_value())
            return a.orderDate.has_value();
        if (a.orderDate && *a.orderDate != *b.orderDate)
            return *a.orderDate < *b.orderDate;
        return a.name < b.name;
    });
    for (const orderindex::Unreadable& u : index().unreadable()) {
        // The name stays empty here, by which the table below knows to leave the Charged cell
        // blank, and there are no bytes to mask against.
        Listed l;
        l.fileName = u.fileName;
        l.note = mayHold + QStringLiteral(" (") + u.reason + QLatin1Char(')');
        unreadable.append(l);
    }
    std::sort(unreadable.begin(), unreadable.end(),
        [](const Listed& a, const Listed& b) { return a.fileName < b.fileName; });
    // From here on row n of the table is m_listed.at(n); sorting the table itself would break
    // that.
    m_listed = orders + unreadable;

    tblFiles->clearSelection();
    tblFiles->setRowCount(int(m_listed.size()));
    for (int row = 0; row < m_listed.size(); ++row) {
        const Listed& l = m_listed.at(row);
        const bool read = !l.name.isEmpty();
        const QStringList cells { l.orderDateText, l.customer, l.contactType, l.total,
            read ? (l.charged ? QStringLiteral("Yes") : QStringLiteral("No")) : QString(), l.note,
            l.fileName };
        // The table owns the new item and deletes the one it replaces.
        for (int c = 0; c < cells.size(); ++c)
            tblFiles->setItem(row, c, new QTableWidgetItem(cells.at(c)));
        tblFiles->item(row, Total)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (tblFiles->currentRow() < 0 && !m_listed.isEmpty())
        tblFiles->setCurrentCell(0, 0);
    tblFiles->resizeColumnsToContents();
    cmdKeepLastFour->setEnabled(!m_listed.isEmpty());
    setWindowTitle(QStringLiteral("%1: %2").arg(Title, counted(m_listed.size())));
}

void frmCardNumbers::cmdKeepLastFour_Click()
{
    QList<int> rows;
    // There is one index for each selected cell, so a row selected across its seven columns comes
    // up seven times; it is taken once.
    for (const QModelIndex& at : tblFiles->selectionModel()->selectedIndexes()) {
        if (!rows.contains(at.row()))
            rows.append(at.row());
    }
    // With nothing selected, the row the keyboard focus is on counts as chosen.
    if (rows.isEmpty() && tblFiles->currentRow() >= 0)
        rows.append(tblFiles->currentRow());
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() || m_listed.isEmpty())
        return;
    if (!platform::AskYesNo(QStringLiteral("Keep only the last four digits of the card numbers in %1? This "
                                           "cannot be undone.")
                                .arg(counted(rows.size())),
            Title)) {
        activateWindow();
        return;
    }
    const platform::Folder& folder = m_session.folder();
    QStringList report;
    int masked = 0;
    for (const int row : std::as_const(rows)) {
        const Listed& l = m_listed.at(row);
        if (!l.bytes) {
            // The notes of such rows begin with a verb, so the line reads on: "...: not masked: it
            // cannot be read: may hold a card number." Keep that wording in mind when changing a
            // note.
            report.append(QStringLiteral("%1: not masked: it %2.").arg(l.fileName, l.note));
            continue;
        }
        // Against the bytes it was listed from: a file changed meanwhile is left as it is.
        const cardcharge::Result r = cardcharge::maskCardLine(folder, l.name, l.bytes);
        if (r.outcome == cardcharge::Result::Masked) {
            ++masked;
            report.append(QStringLiteral("%1: masked, keeps %2.").arg(l.fileName, r.lastFour));
        } else {
            report.append(r.notice.text);
        }
    }
    // Comes after the loop, since it replaces m_listed, into which the loop holds references; the
    // report is plain text by now.
    showFiles();
    index().refresh();
    activateWindow();
    sbrCardNumbers->showMessage(QStringLiteral("%1 of %2 masked").arg(masked).arg(counted(rows.size())));
    // The information icon stands only for complete success: 2 of 3 masked gives the exclamation
    // mark, and the report says what became of each file.
    platform::MsgBox(report.join(QLatin1Char('\n')),
        masked == rows.size() ? platform::vbInformation : platform::vbExclamation, Title);
    tblFiles->setFocus();
}

} // namespace forms
