// The small dialog of "Card charged...": the approval code the card terminal gave (may be empty)
// and the clerk's initials (remembered for this counter and proposed the next time). OK is the
// default; Escape cancels.
#pragma once

#include "ui_cardchargeddialog.h"

#include <QDialog>

#include <optional>

namespace forms {

class CardChargedDialog final : public QDialog, public Ui::CardChargedDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardChargedDialog)

public:
    // For the orders named by what (one file's name, or "12 orders").
    explicit CardChargedDialog(const QString& what, QWidget* parent = nullptr);

    struct Answer
    {
        QString approvalCode;
        QString initials;
    };
    // The clerk's answer; none when the clerk cancelled.
    static std::optional<Answer> ask(const QString& what, QWidget* parent);

    void accept() override;
};

} // namespace forms
