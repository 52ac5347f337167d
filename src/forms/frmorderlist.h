// A list of orders for the Deliveries window's reminders ("Show undelivered...", "Show
// unconfirmed..."): one line per order, Return or a double click opens it on the order form.
#pragma once

#include "ui_frmorderlist.h"

#include <QByteArray>
#include <QDialog>
#include <QList>

#include <functional>

namespace forms {

class frmOrderList final : public QDialog, public Ui::frmOrderList
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmOrderList)

public:
    struct Item
    {
        QString text;
        QByteArray fileName;
    };
    // open is called with the file name of the order chosen.
    frmOrderList(const QString& title, const QString& heading, const QList<Item>& items,
        std::function<void(const QByteArray&)> open, QWidget* parent = nullptr);
    ~frmOrderList() override;
};

} // namespace forms
