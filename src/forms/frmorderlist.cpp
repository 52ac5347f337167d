/*
 * Fills a list with one line per order and, when a line is activated, closes the dialog before
 * handing that order's file name to the caller's function.
 */
#include "forms/frmorderlist.h"

namespace forms {

frmOrderList::frmOrderList(const QString& title, const QString& heading, const QList<Item>& items,
    std::function<void(const QByteArray&)> open, QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    setWindowTitle(title);
    lblOrderList->setText(heading);
    for (const Item& item : items) {
        auto* line = new QListWidgetItem(item.text, lstOrders);
        line->setData(Qt::UserRole, item.fileName);
    }
    lstOrders->setCurrentRow(0);
    lstOrders->setFocus();
    connect(lstOrders, &QListWidget::itemActivated, this, [this, open](QListWidgetItem* line) {
        // The name is copied out of the line first, so open() needs nothing from the list once the
        // dialog is closed.
        const QByteArray name = line->data(Qt::UserRole).toByteArray();
        accept();
        open(name);
    });
    connect(btnOrderList, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

frmOrderList::~frmOrderList() = default;

} // namespace forms
