// The order form, the program's start-up window. The order exists only in its controls; at the
// moment of a command the form takes a snapshot of them (takeSnapshot, through the table of the
// order's fields in orderfile/orderfields.h) and hands it down: to the order check (Sfile), whose
// findings the form shows, to the order file writer (Sfile) with the orders folder, and to the
// preview window's printout. The card-occasion procedures (MOD1) show and hide its controls. The
// controls and their look live in frmmain.ui (List1 holds the item descriptions, List2 their
// prices, entry by entry); this class holds the form's start-up (Initialize, Load), its Unload
// and the handlers of its controls' events. Its menu, above the client area, starts a new order
// and opens an order file (read by Sfile), which the form puts on its controls through the same
// table (putOrder), and prints the shop's ticket of the order on the form (modules/ticket.h)
// through the paper run. It remembers which file is the order's own (the one it last wrote or
// opened), so that "Proccess order" replaces that one silently and asks before replacing any
// other. "Recalculate" hands the snapshot with the shop's settings to modules/totals.h and puts
// the total it returns into the total box. Its status bar, below the client area, names the orders
// folder and what the form last did (the last save, the total's sum, a delivery fee proposed).
// The orders folder, its index and the shop's settings are the orders session's
// (modules/orderssession.h), which the Deliveries window shares; once the form has first been
// painted it starts the index and reads the settings, and "Shop settings..." edits them
// (frmshopsettings.h).
#pragma once

#include "modules/earlierparties.h"
#include "modules/orderssession.h"
#include "modules/sfile.h"
#include "modules/shopsettings.h"
#include "orderfile/ordersnapshot.h"
#include "platform/core/folder.h"
#include "platform/core/notice.h"
#include "ui_frmmain.h"

#include <QByteArray>
#include <QDate>
#include <QMainWindow>

#include <optional>

namespace orderfields {
struct Field;
}

class QSessionManager;

namespace platform {
class Announcement;
}

namespace forms {
class frmmain;
class PartyList;
} // namespace forms

namespace MOD1 {
void HideOtherDescription(forms::frmmain& form);
void ShowOtherDescription(forms::frmmain& form);
} // namespace MOD1

namespace testsupport {
Ui::frmmain* ui(forms::frmmain* form);
}

namespace forms {

// Its controls are its own: the other windows reach the form through its functions and the
// orders session, the card-occasion procedures (MOD1) act on it as its own code does, and the
// tests drive the controls by name as the clerk does (testsupport::ui).
class frmmain final : public QMainWindow, private Ui::frmmain
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmmain)

    friend void MOD1::HideOtherDescription(frmmain& form);
    friend void MOD1::ShowOtherDescription(frmmain& form);
    friend Ui::frmmain* testsupport::ui(frmmain* form);

public:
    explicit frmmain(OrdersSession& session, QWidget* parent = nullptr);
    ~frmmain() override;

    void Initialize();
    void Load();
    void Unload();
    // Shows the form modeless and centred on the screen.
    void Show();
    // The folder the order files go to: the session's.
    const platform::Folder& orderFolder() const { return m_session.folder(); }
    // The order as it stands on the form.
    OrderSnapshot takeSnapshot() const;
    // Puts an order on a form as a fresh start leaves it, as the clerk would have keyed it.
    void putOrder(const OrderSnapshot& order);
    // Opens the order file at path in place of the order on the form; when the file cannot be
    // read, the clerk is told why and the form keeps what it holds.
    bool openOrderFile(const QString& path);
    // Opens the order file of that name in the orders folder, as "Open order..." does: after the
    // question when the form holds changes not yet written.
    bool openListedOrder(const QByteArray& name);
    // Whether the order on the form differs from the one it held when it started, was opened or
    // was last written.
    bool holdsUnwrittenChanges() const;
    // The earlier orders of the orders folder, whose senders and recipients the form offers as
    // the clerk types; none offers nothing, as on a form without earlier orders.
    // Removes from the orders folder, in the background, the temporary copies that killed saves
    // left; done once the form is on the screen, for each new folder and every ten minutes while
    // the index sees such copies.
    void sweepTemporaries();
    void setEarlierOrders(const QList<EarlierParties::EarlierOrder>& orders);

    // The status bar's two texts: the last save's ("6.25Smith.DAT saved at 2:05 PM"), empty
    // before the first, and the orders folder's.
    QString saveStatus() const;
    QString folderStatus() const;
    // What the status bar last said of the form's own doing: the last save, the total computed,
    // the delivery fee proposed, the shop's settings missing.
    QString statusMessage() const;

    // The shop's settings as the orders folder holds them now, read again each time.
    const shopsettings::Settings& shopSettings();

    // The menu commands.
    void mnuNewOrder_Click();
    void mnuOpenOrder_Click();
    void mnuPrintTicket_Click();
    void mnuOrdersFolder_Click();
    void mnuDeliveries_Click();
    void mnuReminders_Click();
    void mnuCardCharged_Click();
    void mnuRepeatOrder_Click();
    // A new order from an earlier one (a reminder's), to be delivered on date, after the question
    // when the form holds changes not yet written; the status bar says what was sent last time.
    void startOrderFromReminder(const OrderSnapshot& earlier, const QDate& date, const QString& lastTime);
    void mnuQuit_Click();
    void mnuShopSettings_Click();

    // Handlers of the controls' events.
    void cmdprint_Click();
    void cmdproccess_Click();
    void cmbcontacttype_Click();
    void OptCAR1_Click();
    void OptCAR2_Click();
    void OptCAR3_Click();
    void OptCAR4_Click();
    void OptCAR5_Click();
    void OptCAR6_Click();
    void OptCAR7_Click();
    void OptCAR8_Click();
    void OptCAR9_Click();
    void chkADDDiscount_Click();
    void chkADDDiscount_LostFocus();
    void chkADDtaxfree_Click();
    void chkADDtaxfree_LostFocus();
    // The focus highlight, shared by the text boxes of highlightedBoxes().
    void highlightedBox_GotFocus(QWidget* box);
    void highlightedBox_LostFocus(QWidget* box);
    void cmdORDaddtolist_Click();
    // Return in the price box adds the item, then goes back to the item box for the next one.
    void txtORDPrice_ReturnPressed();
    void cmdORDRemoveifromlist_Click();
    void txtDELZip_LostFocus();
    void cmdRecalculate_Click();
    void cmdcheckinfo_Click();
    void cmdreset_Click();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySystemColours();
    void nameForScreenReaders();
    // The values start-up puts into the fields: the date and time, the states.
    void putStartValues();
    // Every control as a fresh start leaves it, before its start values.
    void clearOrder();
    // The clerk's answer when the form holds changes not yet written; true to go on.
    bool mayDiscardOrder() const;
    // At the desktop's logout: the same question, where the session manager lets the program
    // ask; No cancels the logout.
    void commitData(QSessionManager& manager);
    void rememberWrittenOrder();
    bool openOrder(const Sfile::ReadResult& read);
    // Puts a new order, with no file of its own yet, in place of the one on the form.
    void putNewOrder(const OrderSnapshot& order);
    // The form's values as "New order" leaves them (its dates now).
    OrderSnapshot freshOrder();
    bool holdsAnOrder() const;
    // An order the Deliveries window lists, chosen there.
    void openChosenOrder(const QByteArray& name);
    void setUpStatusBar();
    // Names the orders folder in the status bar.
    void showFolderStatus();
    // What became of a press of "Proccess order", with a note on what the save means for the
    // order.
    void showSaveStatus(const Sfile::WriteResult& save, const QString& note = QString());
    // The status line's text about the order on the form, also said to a screen reader; empty
    // clears it.
    void showStatus(const QString& text);
    // A passing status bar message, which a screen reader hears as every message of the bar.
    void showPassingStatus(const QString& text);
    static QString undatedDeliveryNote(const OrderSnapshot& order);
    static Sfile::Answer askReplace(const QString& prompt, const QString& title, const QString& freeName);
    // "Opened 6.24Smith.DAT: out for delivery since 1:20 PM (JD)": the opened order's file and its
    // last progress event, from its status file (in folder, beside the order file's name).
    void showOpenedStatus(const platform::Folder& folder, const QByteArray& name);
    void showStatusMessage(const QString& text);
    // True when the item was added.
    bool addItem();
    // The subtotal of the prices in the list, added in the list's order as "add to list" adds them.
    void recomputeSubtotal();
    // Says in the status bar that the shop's settings are missing or cannot be read, when the
    // session's newest reading finds them so.
    void showShopSettingsState();
    void openOrderOnShare();
    // Whether the orders folder may take a save: its path still leads to it (told when not); one
    // that could not be opened is tried again (and a share's login asked for).
    bool orderFolderStands();
    void refuseStart();
    // The screen guard: false when it refused the screen and ended the program.
    bool screenWillDo();
    // Shows what the clerk must be told, then moves the focus to the control it names.
    void tell(const platform::Notice& notice);
    static QString versionNumbers();
    void setUpFieldBehaviour();
    QList<QWidget*> highlightedBoxes() const;
    QList<QRadioButton*> occasionOptions() const;
    // An arrow key in the occasions: true once it has moved to and chosen the next one.
    bool chooseOccasionByArrow(QObject* watched, QEvent* event);
    QString chosenOccasion() const;
    // The control of a field of the order's table, by its name, as the class its kind is kept in;
    // none for the occasion, which is nine options.
    QWidget* fieldControl(const orderfields::Field& field) const;
    // A Text or Section field's box.
    QLineEdit* textBox(const orderfields::Field& field) const;
    // A Caption field's label.
    QLabel* captionLabel(const orderfields::Field& field) const;
    // A ComboText or ListIndex field's combo box.
    QComboBox* comboBox(const orderfields::Field& field) const;
    // A CheckValue field's check box.
    QCheckBox* checkBox(const orderfields::Field& field) const;
    // A List field's list.
    QListWidget* listBox(const orderfields::Field& field) const;
    // A MultiLine field's box.
    QPlainTextEdit* multiLineBox(const orderfields::Field& field) const;
    void setWireFieldsVisible(bool visible);
    void setUpEarlierParties();
    PartyList* partyListOf(QObject* box) const;
    void offerEarlierParties(QLineEdit* box);
    // Down in a box with earlier senders or recipients to offer opens their list: true then.
    bool openPartyList(QObject* box, QEvent* event);
    // The box is left with its list closed: nothing more is offered there.
    void closePartyOffers(QObject* box);
    void prepareEarlierParties();
    void fillSender(const EarlierParties::Party& sender);
    void fillRecipient(const EarlierParties::Party& recipient);

    OrdersSession& m_session;
    bool m_centred = false;
    bool m_movingBetweenOccasions = false;
    // Whether the session's index has been asked to start (after the first paint).
    bool m_indexing = false;
    EarlierParties::Lookup m_earlierParties;
    // Counts the lookups asked for, so that only the newest one prepared takes the place.
    int m_earlierGeneration = 0;
    PartyList* m_senderByName = nullptr;
    PartyList* m_senderByHomePhone = nullptr;
    PartyList* m_senderByWorkPhone = nullptr;
    PartyList* m_recipientByName = nullptr;
    // The order file's bytes of the order on the form when it started, was opened or was last
    // written.
    QByteArray m_writtenOrder;
    // The order the clerk agreed to discard at the logout, so that closing the window then does
    // not ask again.
    std::optional<QByteArray> m_discardAgreed;
    // The file the order on the form was last written to or opened from; none for a new order
    // (after start-up, "Reset form" and "New order"), whatever file has its name.
    Sfile::OwnFile m_ownFile;
    // The day and customer text of the order saved as a free name of its own ("6.25Smith 2.DAT",
    // the Replace question's "Save as"): while they are the same, "Proccess order" writes that
    // file again.
    struct SavedAs
    {
        QDate day;
        QString customer;
    };
    std::optional<SavedAs> m_savedAs;
    // The fixed colour of the two light blue frames, as designed.
    QColor m_fixedFrameColour;
    // The tax label's alignment as designed, before a tax free box handler centres it.
    Qt::Alignment m_taxAlignment;
    // The status bar's message, and the last save's, which other messages may have replaced there.
    QLabel* m_saveStatus = nullptr;
    platform::Announcement* m_announcement = nullptr;
    QString m_lastSave;
    QLabel* m_folderStatus = nullptr;
    // The delivery charge the form proposed for the recipient's ZIP, as it put it into the box:
    // another ZIP's fee replaces it, a charge the clerk typed is never replaced.
    QString m_proposedFee;
    // The running sum of the prices in the item list: "add to list" raises it, "remove item"
    // adds the remaining prices up again.
    double Subtotal = 0.0;
};

} // namespace forms
