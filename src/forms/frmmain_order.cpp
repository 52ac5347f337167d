// The order form's File menu: a new order, as a fresh start leaves the form, an order file opened
// onto the form, the ticket of the order on the form printed, and the orders folder chosen.
// Neither of the first two drops an order the form holds and has not written without asking.
#include "forms/frmmain.h"

#include "forms/cardchargeddialog.h"
#include "forms/paperrun.h"
#include "modules/cardcharge.h"
#include "modules/orderindex.h"
#include "modules/orderrepeat.h"
#include "modules/orderstatus.h"
#include "modules/sfile.h"
#include "modules/ticket.h"
#include "orderfile/orderfields.h"
#include "orderfile/orderfile.h"
#include "orderfile/shopwords.h"
#include "platform/controls/controls.h"
#include "platform/core/clock.h"
#include "platform/core/ordersfolder.h"
#include "platform/core/share.h"
#include "platform/core/version.h"
#include "platform/session/dialogs.h"
#include "platform/session/sharedialogs.h"
#include "platform/session/sharelogin.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace forms {

void frmmain::rememberWrittenOrder()
{
    // Encodes what the controls hold now, so this has to run after the last change made by code;
    // anything set later counts as an unwritten change.
    m_writtenOrder = orderfile::encode(takeSnapshot()).bytes;
}

bool frmmain::holdsUnwrittenChanges() const
{
    const orderfile::Encoded now = orderfile::encode(takeSnapshot());
    // An order that cannot be encoded counts as changed even if its bytes happen to match the
    // remembered ones.
    return now.unencodable || now.bytes != m_writtenOrder;
}

bool frmmain::mayDiscardOrder() const
{
    return !holdsUnwrittenChanges()
        || platform::AskYesNo(QStringLiteral("Discard the order on the form?"), platform::programTitle());
}

void frmmain::clearOrder()
{
    using orderfields::Kind;
    for (const orderfields::Field& f : orderfields::fields()) {
        switch (f.kind) {
        case Kind::Text:
        case Kind::Section:
            textBox(f)->setText(QString());
            break;
        case Kind::Caption:
            captionLabel(f)->setText(QString());
            break;
        case Kind::ComboText:
        case Kind::ListIndex:
        case Kind::Occasion:
        case Kind::CheckValue:
            break;
        case Kind::List:
            listBox(f)->clear();
            break;
        case Kind::MultiLine:
            multiLineBox(f)->setPlainText(QString());
            break;
        }
    }
    txtORDItem->setText(QString());
    txtORDPrice->setText(QString());
    platform::setComboNoEntry(cmbcontacttype, shopwords::contactTypePlaceholder());
    platform::setComboNoEntry(cmbPAYWire, shopwords::wireTypePlaceholder());
    for (QCheckBox* box : { chkADDDiscount, chkADDtaxfree })
        box->setChecked(false);
    for (QRadioButton* option : occasionOptions())
        platform::clearOption(option);
    for (QRadioButton* option : { Option1, Option2, Option3, Option4 })
        platform::clearOption(option);
    lblADDTaxresult->setAlignment(m_taxAlignment);
    Subtotal = 0.0;
    m_proposedFee.clear();

    txtADDDiscount->hide();
    setWireFieldsVisible(false);
    txtCAROther->hide();
    lblCAROtherhelp->hide();
    setWindowTitle(platform::programTitle() + QStringLiteral(" Version ") + versionNumbers());

    // The focus goes where a fresh start puts it, and no box keeps the highlight of its focus.
    platform::setFocusIfVisible(txtSENDate);
    for (QWidget* box : highlightedBoxes())
        box->setPalette(QPalette());
}

void frmmain::mnuNewOrder_Click()
{
    if (!mayDiscardOrder())
        return;
    clearOrder();
    putStartValues();
    rememberWrittenOrder();
    m_ownFile = Sfile::OwnFile();
    m_savedAs.reset();
    // The last save was another order's.
    showStatus(QString());
}

void frmmain::mnuOpenOrder_Click()
{
    if (!mayDiscardOrder())
        return;
    if (orderFolder().isShare()) {
        openOrderOnShare();
        return;
    }
    const QString path = platform::chooseFileToOpen(this, QStringLiteral("Open order"),
        orderFolder().dialogPath(), QStringLiteral("Order files (*.DAT);;All files (*)"));
    if (!path.isEmpty())
        openOrderFile(path);
}

void frmmain::mnuPrintTicket_Click()
{
    // The order prints as it stands, checked or not: the shop may need its ticket before the
    // customer's details are all in.
    printOnPaper(ticketPrintout(takeSnapshot(), platform::clock::now().date(), m_ownFile.name(),
                     shopsettings::heading(shopSettings())),
        orderFolder(), this);
}

// Qt's file dialog reaches local folders only: a share's orders are listed from the order index,
// newest first by the order's date as the index read it, each by its file's name.
void frmmain::openOrderOnShare()
{
    QList<orderindex::Entry> entries = m_session.index().entries();
    std::sort(entries.begin(), entries.end(), [](const orderindex::Entry& a, const orderindex::Entry& b) {
        return a.fileName.localeAwareCompare(b.fileName) < 0;
    });
    QStringList names;
    for (const orderindex::Entry& e : std::as_const(entries))
        names.append(e.fileName);
    const int chosen = platform::chooseFromList(this, QStringLiteral("Open order"),
        QStringLiteral("&Orders in the folder \"%1\":").arg(orderFolder().name()), names);
    if (chosen >= 0 && chosen < entries.size())
        openOrder(Sfile::ReadOrderFileAt(orderFolder(), entries.at(chosen).file.name, holdsAnOrder()));
}

OrderSnapshot frmmain::freshOrder()
{
    clearOrder();
    putStartValues();
    return takeSnapshot();
}

void frmmain::putNewOrder(const OrderSnapshot& order)
{
    clearOrder();
    putOrder(order);
    // Never written: closing, "New order" and "Open order..." ask before it goes.
    m_writtenOrder.clear();
    m_ownFile = Sfile::OwnFile();
    m_lastSave.clear();
    showStatusMessage(QString());
}

// A standing order by hand: the order on the form again, without its payment, its card text and
// its delivery date, as a new order whose press of "Proccess order" never replaces the original.
void frmmain::mnuRepeatOrder_Click()
{
    if (!mayDiscardOrder())
        return;
    const OrderSnapshot earlier = takeSnapshot();
    putNewOrder(orderrepeat::repeated(earlier, freshOrder()));
    platform::setFocusIfVisible(txtDELDDate);
}

void frmmain::startOrderFromReminder(const OrderSnapshot& earlier, const QDate& date, const QString& lastTime)
{
    if (!mayDiscardOrder())
        return;
    putNewOrder(orderrepeat::reminded(
        earlier, freshOrder(), platform::clock::shortDateText(date, platform::clock::locale())));
    showStatusMessage(QStringLiteral("Last time: ") + lastTime);
    platform::setFocusIfVisible(txtPAYccnumber);
}

// The card of the order on the form was charged: its file keeps only the last four digits from
// now on, and so does the form, whose next save writes the masked line.
void frmmain::mnuCardCharged_Click()
{
    if (m_ownFile.name().isEmpty()) {
        platform::MsgBox(QStringLiteral("The order on the form has no file yet: press \"Proccess order\" "
                                        "first, then mark its card charged."),
            platform::vbInformation, QStringLiteral("Card charged"));
        return;
    }
    const QString name = m_ownFile.name();
    const std::optional<CardChargedDialog::Answer> answer = CardChargedDialog::ask(name, this);
    activateWindow();
    if (!answer)
        return;
    const OrderSnapshot order = takeSnapshot();
    const cardcharge::Result charged
        = cardcharge::chargeCard(orderFolder(), QFile::encodeName(name), m_ownFile.bytes(),
            answer->approvalCode, answer->initials, order.cmbcontacttypeListIndex, order.txtDELAddress);
    if (charged.outcome != cardcharge::Result::Masked) {
        tell(charged.notice);
        if (charged.outcome != cardcharge::Result::MaskedNotMarked)
            return;
    }
    // The form shows the line as the file now holds it; what else it holds unwritten stays so.
    const bool unwritten = holdsUnwrittenChanges();
    if (const std::optional<OrderSnapshot> masked = orderfile::decode(charged.bytes).order)
        platform::setBoxText(txtPAYccnumber, masked->txtPAYccnumber);
    m_ownFile = Sfile::OwnFile(charged.bytes, name);
    if (unwritten)
        m_writtenOrder = charged.bytes;
    else
        rememberWrittenOrder();
    if (charged.outcome == cardcharge::Result::Masked)
        showStatusMessage(charged.notice.text);
}

bool frmmain::openOrderFile(const QString& path)
{
    if (!openOrder(Sfile::ReadOrderFile(path, orderFolder().shownPath(path), holdsAnOrder())))
        return false;
    const QFileInfo file(path);
    showOpenedStatus(
        platform::Folder::open(QFile::encodeName(file.absolutePath())), QFile::encodeName(file.fileName()));
    return true;
}

bool frmmain::openListedOrder(const QByteArray& name)
{
    if (!mayDiscardOrder())
        return false;
    if (!openOrder(Sfile::ReadOrderFileAt(orderFolder(), name, holdsAnOrder())))
        return false;
    showOpenedStatus(orderFolder(), name);
    return true;
}

void frmmain::showOpenedStatus(const platform::Folder& folder, const QByteArray& name)
{
    QString text = QStringLiteral("Opened ") + platform::Folder::displayName(name);
    const orderstatus::Reading status = orderstatus::read(folder, name);
    if (status.state == orderstatus::Reading::Unreadable) {
        text += QStringLiteral(": its status file cannot be read (%1)").arg(status.reason);
    } else {
        const QString sentence = orderstatus::statusSentence(
            status.lines, platform::clock::now().date(), platform::clock::locale());
        if (!sentence.isEmpty())
            text += QStringLiteral(": ") + sentence;
    }
    showStatusMessage(text);
}

// An order written or opened, or changed since the start or "New order".
bool frmmain::holdsAnOrder() const
{
    return holdsUnwrittenChanges() || !m_ownFile.bytes().isEmpty();
}

bool frmmain::openOrder(const Sfile::ReadResult& read)
{
    if (read.notice)
        tell(*read.notice);
    if (!read.opened)
        return false;
    const Sfile::OpenedOrder* opened = &*read.opened;
    clearOrder();
    putOrder(opened->order);
    rememberWrittenOrder();
    m_ownFile = opened->file;
    m_savedAs.reset();
    showStatus(QStringLiteral("Opened %1").arg(m_ownFile.name()));
    return true;
}

void frmmain::openChosenOrder(const QByteArray& name)
{
    if (openListedOrder(name)) {
        raise();
        activateWindow();
    }
}

bool frmmain::orderFolderStands()
{
    const platform::Folder& folder = orderFolder();
    // A share mounted over the folder since it was chosen, or the mount it was on gone: nothing
    // is saved into a folder the clerk no longer sees at its path. A mount that lost its
    // connection and answers again at the same path is opened again.
    switch (folder.standing()) {
    case platform::Folder::Standing::Same:
        break;
    case platform::Folder::Standing::Gone: {
        const platform::Folder again = platform::Folder::open(folder.path());
        if (again.isOpen() && again.isMounted() == folder.isMounted()) {
            m_session.setFolder(again);
            return true;
        }
        tell(Sfile::OrdersFolderNotThere(folder, false));
        return false;
    }
    case platform::Folder::Standing::Covered:
        tell(Sfile::OrdersFolderNotThere(folder, true));
        return false;
    }
    // A folder that could not be opened is tried again at each save; a share that refuses the
    // ticket and the guest account asks for the login.
    if (m_session.reopenFolder() || !folder.isShare() || !platform::share::isLoginRefused(folder.error()))
        return true;
    const platform::OpenedFolder opened = platform::openFolderAsking(this, folder.path());
    if (!opened.note.isEmpty())
        showStatusMessage(opened.note);
    if (opened.folder.isOpen())
        m_session.setFolder(opened.folder);
    return true;
}

void frmmain::mnuOrdersFolder_Click()
{
    const QString chosen = platform::chooseFolder(this, QStringLiteral("Orders folder"),
        orderFolder().isShare() ? orderFolder().name() : orderFolder().dialogPath());
    if (chosen.isEmpty())
        return;
    QByteArray path = QFile::encodeName(chosen);
    platform::Folder folder;
    if (platform::share::isAddress(path)) {
        const platform::OpenedFolder opened = platform::openFolderAsking(this, path);
        if (!opened.note.isEmpty())
            showStatusMessage(opened.note);
        folder = opened.folder;
        // The address alone is remembered: a login lives in memory, or in the keyring.
        path = folder.shareUrl();
    } else {
        // The folder's own path, also when the dialog reached it through the held descriptor
        // (/proc/self/fd/N/...), so that the next start finds it.
        if (char* real = ::realpath(path.constData(), nullptr)) {
            path = real;
            std::free(real);
        }
        folder = platform::Folder::open(path);
    }
    if (!folder.isOpen()) {
        tell(Sfile::ChosenFolderUnavailable(folder, orderFolder()));
        return;
    }
    const QString problem = platform::ordersfolder::remember(path);
    m_session.setFolder(folder);
    // Said once while the program runs; a second choice would fail the same way.
    if (!problem.isEmpty() && m_session.firstTime(OrdersSession::Once::FolderNotRemembered))
        tell(Sfile::FolderNotRemembered(folder, problem));
}

} // namespace forms
