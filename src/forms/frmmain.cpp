#include "forms/frmmain.h"

#include "forms/filemenu.h"
#include "forms/formrefs.h"
#include "forms/frmshopsettings.h"
#include "forms/print.h"
#include "modules/orderindex.h"
#include "modules/screenres.h"
#include "modules/sfile.h"
#include "orderfile/orderfile.h"
#include "orderfile/shopwords.h"
#include "platform/controls/accessiblenames.h"
#include "platform/controls/announcement.h"
#include "platform/controls/colours.h"
#include "platform/controls/controls.h"
#include "platform/controls/window.h"
#include "platform/core/clock.h"
#include "platform/core/ordersfolder.h"
#include "platform/core/share.h"
#include "platform/core/version.h"
#include "platform/session/dialogs.h"
#include "platform/session/programend.h"
#include "platform/session/screen.h"
#include "platform/session/sharelogin.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QSessionManager>
#include <QShortcut>
#include <QStatusBar>
#include <QThreadPool>
#include <QTimer>

namespace forms {

frmmain::frmmain(OrdersSession& session, QWidget* parent)
    : QMainWindow(parent)
    , m_session(session)
{
    // The window itself is made before its controls: while the window system answers, the font
    // list the controls need is still being read (platform::EarlyStart).
    platform::makeFixedSizeWindow(this, QSize(568, 705));
    create();
    setupUi(this);
    layOutFileMenu(mnuFile, this);
    setUpStatusBar();
    // The menu bar stands above the client area, which keeps its 8520 x 10575 twips, and the
    // status bar below it.
    setFixedSize(clientArea->size() + QSize(0, menubar->sizeHint().height() + statusbar->height()));
    setAttribute(Qt::WA_DeleteOnClose);
    applySystemColours();
    nameForScreenReaders();
    m_taxAlignment = lblADDTaxresult->alignment();

    platform::makeListBox(List1);
    platform::makeListBox(List2);
    platform::scrollTogether(List1, List2);
    platform::keepSingleLine(this);
    // The shop's words name the occasions and the wire types, as the form's design shows them;
    // Load fills and clears the contact type list itself.
    for (const shopwords::Occasion& occasion : shopwords::occasions())
        findChild<QRadioButton*>(QLatin1String(occasion.option))->setText(QLatin1String(occasion.caption));
    cmbPAYWire->clear();
    cmbPAYWire->addItems(shopwords::wireTypes());
    platform::setComboNoEntry(cmbPAYWire, shopwords::wireTypePlaceholder());

    connect(cmdproccess, &QPushButton::clicked, this, &frmmain::cmdproccess_Click);
    setUpFieldBehaviour();
    setUpEarlierParties();
    connect(cmdprint, &QPushButton::clicked, this, &frmmain::cmdprint_Click);
    connect(mnuNewOrder, &QAction::triggered, this, &frmmain::mnuNewOrder_Click);
    connect(mnuOpenOrder, &QAction::triggered, this, &frmmain::mnuOpenOrder_Click);
    connect(mnuPrintTicket, &QAction::triggered, this, &frmmain::mnuPrintTicket_Click);
    connect(mnuOrdersFolder, &QAction::triggered, this, &frmmain::mnuOrdersFolder_Click);
    connect(mnuDeliveries, &QAction::triggered, this, &frmmain::mnuDeliveries_Click);
    connect(mnuReminders, &QAction::triggered, this, &frmmain::mnuReminders_Click);
    connect(mnuCardCharged, &QAction::triggered, this, &frmmain::mnuCardCharged_Click);
    connect(mnuCardNumbers, &QAction::triggered, this, [] {
        if (forms::frmCardNumbers* window = ::frmCardNumbers.get())
            window->Show();
    });
    connect(mnuRepeatOrder, &QAction::triggered, this, &frmmain::mnuRepeatOrder_Click);
    connect(mnuQuit, &QAction::triggered, this, &frmmain::mnuQuit_Click);
    connect(mnuShopSettings, &QAction::triggered, this, &frmmain::mnuShopSettings_Click);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &frmmain::commitData);
    // F10 opens the menu, as Alt with the underlined letter does.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
        [this] { menubar->setActiveAction(mnuFile->menuAction()); });
}

frmmain::~frmmain() = default;

// The form and its frames follow the desktop's colour scheme, which a .ui file cannot name:
// highlight behind the frames, tooltip background on the five left-hand frames, the window
// (text box) background in the two result boxes. The two light blue frames keep their own
// colour, which they would otherwise trade for the form's role. Each background comes with a
// text colour that reads on it, under a dark colour scheme too.
void frmmain::applySystemColours()
{
    // The light blue of the two frames, as the design gives it.
    if (!m_fixedFrameColour.isValid())
        m_fixedFrameColour = frmADD->palette().color(QPalette::Window);
    platform::setBackground(clientArea, QPalette::Highlight);
    platform::setBackground(frmFilters, QPalette::Window, m_fixedFrameColour);
    platform::setBackground(frmADD, QPalette::Window, m_fixedFrameColour);
    for (QWidget* frame : { static_cast<QWidget*>(frmSEN), static_cast<QWidget*>(frmPAY),
             static_cast<QWidget*>(frmORD), static_cast<QWidget*>(frmCAR), static_cast<QWidget*>(frmDEL),
             static_cast<QWidget*>(lblCAROtherhelp) })
        platform::setBackground(frame, QPalette::ToolTipBase);
    platform::setBackground(lblADDSubtotalresult, QPalette::Base);
    platform::setBackground(lblADDTaxresult, QPalette::Base);
}

// What a screen reader says of the frames and the two result labels, which have no caption of
// their own to name them by.
void frmmain::nameForScreenReaders()
{
    const std::pair<QWidget*, const char*> groups[] = { { frmSEN, "Sender" }, { frmPAY, "Payment" },
        { frmORD, "Items" }, { frmCAR, "Occasion" }, { frmDEL, "Delivery" }, { frmADD, "Additions" } };
    for (const auto& [frame, name] : groups)
        platform::nameAsGroup(frame, QString::fromLatin1(name));
    platform::nameByCaption(lblADDSubtotalresult, QStringLiteral("Subtotal"));
    platform::nameByCaption(lblADDTaxresult, QStringLiteral("Tax"));
}

// Major, minor and revision in plain decimal digits: 0.7.2.
QString frmmain::versionNumbers()
{
    return QStringLiteral("%1.%2.%3")
        .arg(platform::version::Major)
        .arg(platform::version::Minor)
        .arg(platform::version::Revision);
}

bool frmmain::screenWillDo()
{
    const std::optional<platform::Notice> refusal
        = screenres::CheckScreenResolution(platform::screen::heightTwips());
    if (!refusal)
        return true;
    tell(*refusal);
    // A start refused: status 1, as for a display that cannot be reached.
    platform::EndProgram(1);
    return false;
}

void frmmain::tell(const platform::Notice& notice)
{
    QWidget* focus = notice.focus.isEmpty() ? nullptr : findChild<QWidget*>(notice.focus);
    if (focus && notice.reveal)
        focus->show();
    platform::MsgBox(notice);
    if (focus)
        platform::setFocusIfVisible(focus);
}

void frmmain::Initialize()
{
    if (!screenWillDo())
        refuseStart();
}

void frmmain::Load()
{
    if (!screenWillDo())
        refuseStart();
    if (::frmmain.peek() != this)
        return;

    setWindowTitle(platform::programTitle() + QStringLiteral(" Version ") + versionNumbers());
    showFolderStatus();
    connect(&m_session, &OrdersSession::folderChanged, this, &frmmain::showFolderStatus);
    connect(&m_session, &OrdersSession::shopSettingsChanged, this, &frmmain::showShopSettingsState);
    // Named once the form shows, which the message box would otherwise hold back; a share that
    // wants a login asks for it then.
    if (!orderFolder().isOpen())
        QTimer::singleShot(0, this, [this] {
            if (orderFolder().isShare() && platform::share::isLoginRefused(orderFolder().error())) {
                const platform::OpenedFolder opened = platform::openFolderAsking(this, orderFolder().path());
                if (!opened.note.isEmpty())
                    showStatusMessage(opened.note);
                if (opened.folder.isOpen()) {
                    m_session.setFolder(opened.folder);
                    return;
                }
            }
            tell(Sfile::OrdersFolderUnavailable(orderFolder(), false));
        });
    // Settings that cannot be read are said once while the program runs.
    if (const QString problem = platform::ordersfolder::settingsProblem();
        !problem.isEmpty() && m_session.firstTime(OrdersSession::Once::UnreadableSettings))
        QTimer::singleShot(0, this, [this, problem] { tell(Sfile::SettingsUnreadable(problem)); });

    cmbcontacttype->addItems(shopwords::contactTypes());
    platform::setComboNoEntry(cmbcontacttype, shopwords::contactTypePlaceholder());

    txtADDDiscount->hide();
    setWireFieldsVisible(false);
    txtCAROther->hide();
    lblCAROtherhelp->hide();
    putStartValues();
    rememberWrittenOrder();
}

void frmmain::putStartValues()
{
    platform::setBoxText(txtSENDate, platform::clock::dateNow());
    platform::setBoxText(txtSENTime, platform::clock::timeNow());
    txtSENState->setText(shopwords::defaultState());
    txtDELState->setText(shopwords::defaultState());
    platform::setBoxText(txtDELDTime, platform::clock::timeNow());
    platform::setBoxText(txtDELDDate, platform::clock::dateNow());
}

// The form being created is dropped by the reference once its start-up returns.
void frmmain::refuseStart()
{
    if (::frmmain.peek() == this)
        ::frmmain.clear();
    hide();
}

void frmmain::Unload()
{
    if (::frmmain.peek() == this)
        ::frmmain.clear();
    ::frmPicture.clear();
    if (forms::frmDeliveries* deliveries = ::frmDeliveries.peek())
        deliveries->close();
    if (forms::frmReminders* reminders = ::frmReminders.peek())
        reminders->close();
    if (forms::frmCardNumbers* cards = ::frmCardNumbers.peek())
        cards->close();
}

void frmmain::Show()
{
    platform::showWindow(this, m_centred);
}

// The status bar is as high as the menu bar, so that the client area stands midway between the
// window's top and bottom edges (the real-window checks find it so from the window's height).
// Its texts are labels, not QStatusBar's message, which a menu's status tips would clear.
void frmmain::setUpStatusBar()
{
    statusbar->setFixedHeight(menubar->sizeHint().height());
    m_saveStatus = new QLabel(statusbar);
    m_saveStatus->setObjectName(QStringLiteral("lblStatusSave"));
    m_folderStatus = new QLabel(statusbar);
    m_folderStatus->setObjectName(QStringLiteral("lblStatusFolder"));
    // Clear of the window's edges, with no size grip at the right.
    m_saveStatus->setContentsMargins(3, 0, 0, 0);
    m_folderStatus->setContentsMargins(0, 0, 4, 0);
    statusbar->addWidget(m_saveStatus, 1);
    statusbar->addPermanentWidget(m_folderStatus);
    m_announcement = new platform::Announcement(statusbar);
    // The bar's passing messages (the earlier senders offered, a printout that went well) are
    // said too.
    connect(statusbar, &QStatusBar::messageChanged, m_announcement, [this](const QString& text) {
        if (!text.isEmpty())
            m_announcement->say(text);
    });
}

void frmmain::showStatus(const QString& text)
{
    m_lastSave = text;
    showStatusMessage(text);
}

void frmmain::showPassingStatus(const QString& text)
{
    statusBar()->showMessage(text);
}

QString frmmain::saveStatus() const
{
    return m_lastSave;
}

QString frmmain::folderStatus() const
{
    return m_folderStatus->text();
}

void frmmain::showFolderStatus()
{
    const QString folder = QDir::toNativeSeparators(orderFolder().name());
    m_folderStatus->setToolTip(folder);
    if (orderFolder().isMounted()) {
        // A mount does not carry the server's create-if-free and locks through: two counters
        // saving there at once can lose an order.
        m_folderStatus->setToolTip(folder
            + QStringLiteral("\n\nThis folder is a mounted share: it serves one counter. A mount does not "
                             "pass the server's own safeguards through, so two counters saving there at "
                             "once can lose an order; two counters should choose the share's smb:// "
                             "address with \"Orders folder...\" instead."));
        m_folderStatus->setText(QStringLiteral("Orders folder (mounted share: one counter only; two counters "
                                               "choose its smb:// address): ")
            + m_folderStatus->fontMetrics().elidedText(folder, Qt::ElideMiddle, width() / 4));
        return;
    }
    // A long path gives up its middle, leaving the last save room; the tool tip holds it whole.
    m_folderStatus->setText(QStringLiteral("Orders folder: ")
        + m_folderStatus->fontMetrics().elidedText(folder, Qt::ElideMiddle, width() * 2 / 5));
}

void frmmain::showStatusMessage(const QString& text)
{
    m_saveStatus->setText(text);
    // Whole in the tool tip, should a long reason not fit beside the folder.
    m_saveStatus->setToolTip(text);
    m_announcement->say(text);
}

QString frmmain::statusMessage() const
{
    return m_saveStatus->text();
}

const shopsettings::Settings& frmmain::shopSettings()
{
    return m_session.shopSettings().settings;
}

// The defaults apply: said once for each time the settings are found so.
void frmmain::showShopSettingsState()
{
    const shopsettings::Reading& reading = m_session.lastShopSettings();
    if (reading.state == shopsettings::Reading::Missing)
        showStatusMessage(
            QStringLiteral("No shop settings in the orders folder: the tax rate is 0.06, no delivery fees"));
    else if (reading.state == shopsettings::Reading::Unreadable)
        showStatusMessage(
            QStringLiteral("The shop settings could not be read (%1): the tax rate is 0.06, no delivery fees")
                .arg(reading.reason));
}

void frmmain::mnuShopSettings_Click()
{
    if (!m_session.reopenFolder()) {
        tell(Sfile::OrdersFolderUnavailable(orderFolder(), true));
        return;
    }
    frmShopSettings dialog(orderFolder(), this);
    if (dialog.exec() == QDialog::Accepted) {
        m_session.setShopSettings(dialog.saved());
        showStatusMessage(QStringLiteral("Shop settings saved"));
    }
}

void frmmain::showSaveStatus(const Sfile::WriteResult& save, const QString& note)
{
    const QString& fileName = save.fileName;
    const QString time
        = platform::clock::locale().toString(platform::clock::now().time(), QLocale::ShortFormat);
    // A message of the status bar (a printout that went well) would hide the save's line.
    statusBar()->clearMessage();
    if (save.written)
        showStatus(QStringLiteral("%1 saved at %2").arg(fileName, time) + note);
    else if (fileName.isEmpty())
        showStatus(QStringLiteral("The order was not saved (%1)").arg(time));
    else
        showStatus(QStringLiteral("%1 was not saved (%2)").arg(fileName, time));
}

// A delivery whose date does not read as one is saved as typed, but no day lists it: the clerk
// is told with the save. The date is read as the order index reads it.
QString frmmain::undatedDeliveryNote(const OrderSnapshot& order)
{
    if (order.txtDELAddress.trimmed().isEmpty())
        return QString();
    const QDate today = platform::clock::now().date();
    const QDate ordered = platform::clock::readDate(order.txtSENDate, today).value_or(today);
    if (platform::clock::readDate(order.txtDELDDate, ordered))
        return QString();
    return QStringLiteral(
        "; its delivery date \"%1\" is not a date, so it is on no day's list of deliveries.")
        .arg(order.txtDELDDate);
}

// The Replace question's third answer saves the order beside the other file, under the first free
// name, with its customer text as it is; the button shows that name, its "&" as "&&".
Sfile::Answer frmmain::askReplace(const QString& prompt, const QString& title, const QString& freeName)
{
    QStringList buttons { QStringLiteral("Replace") };
    if (!freeName.isEmpty())
        buttons.append(
            QStringLiteral("&Save as ") + QString(freeName).replace(QLatin1Char('&'), QLatin1String("&&")));
    buttons.append(QStringLiteral("Cancel"));
    const int answer = platform::AskChoice(prompt, title, buttons, int(buttons.size()) - 1);
    if (answer == 0)
        return Sfile::Answer::Replace;
    if (answer == 1 && !freeName.isEmpty())
        return Sfile::Answer::SaveAs;
    return Sfile::Answer::Keep;
}

void frmmain::cmdproccess_Click()
{
    const OrderSnapshot order = takeSnapshot();
    const QDate today = platform::clock::now().date();
    // The name the writer gives the file: the day of the press and the customer, or the file a
    // "Save as" wrote while the day and the customer text are still those it was saved with.
    const bool againAs = m_savedAs && m_savedAs->day == today && m_savedAs->customer == order.txtSENCustomer;
    const QString asName = againAs ? m_ownFile.name() : QString();
    // A folder that could not be opened is tried again at each save; one whose path no longer
    // leads to it is refused.
    if (!orderFolderStands()) {
        showSaveStatus(Sfile::WriteResult());
        return;
    }
    const Sfile::WriteResult result
        = Sfile::WriteOrderFile(order, orderFolder(), m_ownFile, &frmmain::askReplace, asName,
            shopSettings().cardLastFourOnly ? Sfile::CardNumbers::LastFourOnly
                                            : Sfile::CardNumbers::WholeUntilCharged);
    // A folder that does not keep files owner-only is named once while the program runs.
    if (result.sharedFolder && m_session.firstTime(OrdersSession::Once::SharedFolder))
        tell(*result.sharedFolder);
    if (result.notice)
        tell(*result.notice);
    if (result.written) {
        m_ownFile = *result.written;
        if (m_ownFile.name() != orderfile::fileName(today, order.txtSENCustomer))
            m_savedAs = SavedAs { today, order.txtSENCustomer };
        else
            m_savedAs.reset();
        // The order on the form is written (the file may keep only the last four digits of its
        // card number, which the form keeps whole for the card terminal).
        m_writtenOrder = orderfile::encode(order).bytes;
        // The next order's lookup offers this one's sender and recipient, without waiting for the
        // folder's change notice (which a share never sends): the one file is read again.
        if (m_session.isIndexing())
            m_session.index().refreshFiles({ QFile::encodeName(result.written->name()) });
    }
    showSaveStatus(result, undatedDeliveryNote(order));
}

// The order index is read once the form is on the screen, so that the clerk does not wait for it.
bool frmmain::event(QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_indexing) {
        m_indexing = true;
        // Queued: the paint of the controls and the flush to the screen come first.
        QTimer::singleShot(0, this, [this] {
            m_session.startIndex();
            sweepTemporaries();
            connect(&m_session, &OrdersSession::folderChanged, this, &frmmain::sweepTemporaries);
            // Again while the index sees temporary copies in the folder, at most every ten minutes.
            auto* sweep = new QTimer(this);
            connect(sweep, &QTimer::timeout, this, [this] {
                if (!m_session.index().temporaries().isEmpty())
                    sweepTemporaries();
            });
            sweep->start(10 * 60 * 1000);
            // The shop's settings are read again whenever they may have changed: another folder,
            // the clerk back at this window (from another counter's program, too).
            m_session.shopSettings();
        });
    } else if (event->type() == QEvent::WindowActivate && m_indexing) {
        m_session.shopSettings();
    }
    // The desktop's colour scheme changed while the program runs: the text colours set with the
    // backgrounds follow it.
    if (event->type() == QEvent::ApplicationPaletteChange)
        applySystemColours();
    return QMainWindow::event(event);
}

// The copies that killed saves left are removed away from the clerk's press, on a worker; what
// could not be removed is told when the sweep is done.
void frmmain::sweepTemporaries()
{
    const platform::Folder folder = m_session.folder();
    if (!folder.isOpen())
        return;
    const QPointer<frmmain> form(this);
    QThreadPool::globalInstance()->start([form, folder] {
        const std::optional<platform::Notice> notice = Sfile::SweepTemporaries(folder);
        if (!notice)
            return;
        QMetaObject::invokeMethod(
            qApp,
            [form, told = *notice] {
                if (form)
                    form->tell(told);
            },
            Qt::QueuedConnection);
    });
}

void frmmain::cmdprint_Click()
{
    Print::ShowPreview();
}

// One Deliveries window: a second press brings it forward.
void frmmain::mnuDeliveries_Click()
{
    const bool opening = ::frmDeliveries.isEmpty();
    forms::frmDeliveries* deliveries = ::frmDeliveries.get();
    if (!deliveries)
        return;
    if (opening)
        connect(deliveries, &frmDeliveries::orderChosen, this, &frmmain::openChosenOrder);
    deliveries->Show(this);
}

void frmmain::mnuReminders_Click()
{
    const bool opening = ::frmReminders.isEmpty();
    forms::frmReminders* reminders = ::frmReminders.get();
    if (!reminders)
        return;
    if (opening)
        connect(reminders, &frmReminders::newOrderAsked, this,
            [this](const OrderSnapshot& earlier, const QDate& date, const QString& lastTime) {
                startOrderFromReminder(earlier, date, lastTime);
                raise();
                activateWindow();
            });
    reminders->Show();
}

// The program ends as it does when the window is closed: after the question, when the form holds
// an order not yet written.
void frmmain::mnuQuit_Click()
{
    close();
}

// Closing the window throws the order on it away, as "New order" does: the same question first.
void frmmain::closeEvent(QCloseEvent* event)
{
    const bool agreed = m_discardAgreed && *m_discardAgreed == orderfile::encode(takeSnapshot()).bytes;
    if (!agreed && !mayDiscardOrder()) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

// Where the session manager does not let the program ask (a forced logout), the order on the
// form goes with the program, as at a power cut.
void frmmain::commitData(QSessionManager& manager)
{
    if (!holdsUnwrittenChanges() || !manager.allowsInteraction())
        return;
    const bool discard = mayDiscardOrder();
    manager.release();
    if (discard)
        m_discardAgreed = orderfile::encode(takeSnapshot()).bytes;
    else
        manager.cancel();
}

} // namespace forms
