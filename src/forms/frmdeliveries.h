// The Deliveries window: the orders of one day from the order index (modules/orderindex.h), the
// orders delivered on that day or taken on it, as modules/daylist.h lists them, with their count
// and totals, the files that could not be read, and the route sheet or the day's orders printed
// through the paper run with the preview's page header, or the tickets of the listed orders
// (modules/ticket.h), wired-out orders left out of both; what went well is said in its status line. One
// window, not modal; the order form opens a listed order (frmmain::openListedOrder). It reads the index
// whenever it changes; on a share, where the index gets no change notices, it asks for a new look when it is
// brought forward and on F5.
#pragma once

#include "modules/daylist.h"
#include "ui_frmdeliveries.h"

#include <QWidget>

namespace forms {

class frmDeliveries final : public QWidget, public Ui::frmDeliveries
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmDeliveries)

public:
    explicit frmDeliveries(QWidget* parent = nullptr);
    ~frmDeliveries() override;

    void Initialize();
    void Load();
    // Shows the window, or brings it forward when it is open; the first time beside the order
    // form where the screen has room, over the form's right part where it has not, and no larger
    // than the screen.
    void Show();

    // The day as listed now.
    const daylist::Day& day() const { return m_day; }

    void cmdPreviousDay_Click();
    void cmdNextDay_Click();
    void cmdShowProblems_Click();
    void cmdPrint_Click();
    void cmdPrintTickets_Click();
    void tblOrders_Activated(int row);
    // Lists the day again from the index.
    void showDay();

protected:
    bool event(QEvent* event) override;

private:
    daylist::Captions captions() const;
    void showProgress();
    void place();

    daylist::Day m_day;
    bool m_placed = false;
};

} // namespace forms
