// The Reminders window: the birthdays and anniversaries of earlier orders that come round again
// within the next days (modules/reminders.h), from the order index, for the shop to call their
// senders. One window, not modal. "Called" keeps a call as a `reminded` event in the earlier
// order's status file; "Print..." prints the call list through the paper run; Return (or "New
// order from this") asks the order form for a new order with the earlier order's sender and
// recipient, delivered on this year's date (newOrderAsked). It reads the orders session's index
// whenever it changes.
#pragma once

#include "modules/orderssession.h"
#include "modules/reminders.h"
#include "orderfile/ordersnapshot.h"
#include "ui_frmreminders.h"

#include <QWidget>

namespace forms {

class frmReminders final : public QWidget, public Ui::frmReminders
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmReminders)

public:
    explicit frmReminders(OrdersSession& session, QWidget* parent = nullptr);
    ~frmReminders() override;

    void Initialize();
    void Load();
    // Shows the window, or brings it forward when it is open.
    void Show();

    // The reminders as listed now (without the called ones while "Hide called" is ticked).
    const QList<reminders::Reminder>& listed() const { return m_listed; }

    void cmdCalled_Click();
    // Keeps a call by the clerk of those initials for each of the listed rows; what could not be
    // kept, one line a file.
    QStringList markCalled(const QList<int>& rows, const QString& initials);
    void cmdNewOrder_Click();
    void cmdPrint_Click();
    void spnDays_Change();
    void tblReminders_Activated(int row);
    // Lists the reminders again from the index.
    void showReminders();

signals:
    // The clerk asked for a new order from the earlier order, to be delivered on date; lastTime says
    // what was sent then.
    void newOrderAsked(const OrderSnapshot& earlier, const QDate& date, const QString& lastTime);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    orderindex::OrderIndex& index() { return m_session.index(); }
    void showProgress();
    QList<int> selectedRows() const;

    OrdersSession& m_session;
    QList<reminders::Reminder> m_listed;
};

} // namespace forms
