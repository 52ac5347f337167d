// The Deliveries window: the orders of one day from the orders session's index
// (modules/orderssession.h), the orders delivered on that day or taken on it, as modules/daylist.h
// lists them, with their count and totals, the files that could not be read, and the route sheet
// or the day's orders printed through the paper run with the preview's page header, or the
// tickets of the listed orders (modules/ticket.h), wired-out orders left out of both; what went
// well is said in its status line. One window, not modal; an order chosen in it (orderChosen) is
// opened by the order form. It reads the index whenever it changes; on a share, where the index
// gets no change notices, it asks for a new look when it is brought forward and on F5.
#pragma once

#include "modules/daylist.h"
#include "modules/orderssession.h"
#include "ui_frmdeliveries.h"

#include <QWidget>

namespace forms {

class frmDeliveries final : public QWidget, public Ui::frmDeliveries
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmDeliveries)

public:
    explicit frmDeliveries(OrdersSession& session, QWidget* parent = nullptr);
    ~frmDeliveries() override;

    void Initialize();
    void Load();
    // Shows the window, or brings it forward when it is open; the first time beside the window
    // given (the order form) where the screen has room, over its right part where it has not, and
    // no larger than the screen.
    void Show(const QWidget* beside = nullptr);

    // The day as listed now.
    const daylist::Day& day() const { return m_day; }

    void cmdPreviousDay_Click();
    void cmdNextDay_Click();
    void cmdShowProblems_Click();
    // "Card charged..." for the selected orders: each one's file keeps the last four digits.
    void cmdCardCharged_Click();
    void cmdPrint_Click();
    void cmdPrintTickets_Click();
    void tblOrders_Activated(int row);
    // The status buttons: the event goes to every selected row that can take it, after one small
    // dialog (frmmark.h); the others are listed with the reason, and nothing is written for them.
    void markSelected(orderstatus::Event event);
    void cmdShowUndelivered_Click();
    void cmdShowUnconfirmed_Click();
    // The route sheet of the current row's driver: the day's orders out with them.
    void cmdPrintRoute_Click();
    // The rows the status buttons and "Print..." act on: the selected ones, in the list's order.
    QList<int> selectedRows() const;
    // What the shop must not forget, as of today, over the whole folder.
    const daylist::Reminders& reminders() const { return m_reminders; }
    // Lists the day again from the index.
    void showDay();

signals:
    // The clerk chose a listed order to open, by its file's name in the orders folder.
    void orderChosen(const QByteArray& name);

protected:
    bool event(QEvent* event) override;

private:
    orderindex::OrderIndex& index() { return m_session.index(); }
    void showProgress();
    void place(const QWidget* form);
    // The whole history of the current row under the table, and the driver's route button.
    void showHistory();
    void showReminders();
    // The driver of the current row, when it is out; empty otherwise.
    QString currentDriver() const;
    void openOrder(const QByteArray& fileName);

    OrdersSession& m_session;
    daylist::Day m_day;
    daylist::Reminders m_reminders;
    bool m_placed = false;
};

} // namespace forms
