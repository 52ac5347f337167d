// The small dialog behind the Deliveries window's status buttons: what one event needs, asked in
// one go. Every event asks for the clerk's initials (remembered for this counter in Qt's
// settings and proposed next time); "Out" also for the driver's initials (remembered too),
// "Delivered" for how and who received the flowers, "Not delivered" for why, "Cancel order..."
// for the reason and "Confirmed" for whom the sending florist's shop told it to. A choice
// "Other…" asks for its own text. OK stays off until what is needed is there.
#pragma once

#include "modules/orderstatus.h"
#include "ui_frmmark.h"

#include <QDialog>

#include <optional>

namespace forms {

struct MarkAnswer
{
    QString initials;
    QString note;
    QString receivedBy;
};

class frmMark final : public QDialog, public Ui::frmMark
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmMark)

public:
    // `what` says which orders the event goes to ("6.25Smith.DAT (Smith Jr)", "3 orders").
    frmMark(orderstatus::Event event, const QString& what, QWidget* parent = nullptr);
    ~frmMark() override;

    MarkAnswer answer() const;
    // Remembers the initials (and the driver's) for the next time.
    void remember() const;

    // The choices of "Delivered" and "Not delivered", "Other…" last.
    static QStringList deliveredHow();
    static QStringList notDeliveredWhy();

private:
    void updateFields();
    QString choice() const;

    orderstatus::Event m_event;
};

// Asks for the event's details; nothing when the clerk cancels. The answer's initials are
// remembered.
std::optional<MarkAnswer> askMark(orderstatus::Event event, const QString& what, QWidget* parent);

} // namespace forms
