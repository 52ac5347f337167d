// The Card numbers window: every order file of the orders folder whose card line still holds a
// whole card number (by the orders session's index, which knows that of each order), those that
// fail the Luhn check marked, and the order files that cannot be read, which may hold one; with
// the order date, the customer, the contact type, the total and whether the order is marked
// charged in its status file, oldest first, the count in the title. "Keep last four" masks the
// selected files' card lines as a charge does (modules/cardcharge.h), after one question, and says
// for each file what was done or why not. One window, not modal; it reads the index whenever it
// changes.
#pragma once

#include "modules/orderssession.h"
#include "ui_frmcardnumbers.h"

#include <QByteArray>
#include <QDate>
#include <QWidget>

#include <optional>

namespace forms {

class frmCardNumbers final : public QWidget, public Ui::frmCardNumbers
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmCardNumbers)

public:
    explicit frmCardNumbers(OrdersSession& session, QWidget* parent = nullptr);
    ~frmCardNumbers() override;

    void Initialize();
    void Load();
    // Shows the window, or brings it forward when it is open.
    void Show();

    // One listed file: an order's, or one that could not be read.
    struct Listed
    {
        QByteArray name;
        QString fileName;
        std::optional<QDate> orderDate;
        QString orderDateText, customer, contactType, total;
        bool charged = false;
        // "not a valid card number", "cannot be read: may hold a card number (...)", or empty.
        QString note;
        // The bytes the row was listed from; none for a file that could not be read.
        std::optional<QByteArray> bytes;
    };
    const QList<Listed>& listed() const { return m_listed; }

    void cmdKeepLastFour_Click();
    // Lists the files again from the index.
    void showFiles();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    orderindex::OrderIndex& index() { return m_session.index(); }
    void showProgress();

    OrdersSession& m_session;
    QList<Listed> m_listed;
};

} // namespace forms
