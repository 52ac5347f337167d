// The editable combo box the old way: its position stays -1 (no entry chosen) while the clerk
// types, on Enter and on leaving the box; only picking from the list chooses an entry. It is
// built with its line edit in place, so the line edit takes its place in the focus chain along
// with the box when the form sets its tab order. Like a text box, it shows the start of its text
// whenever the clerk is not typing in it, and its open list is as wide as its widest entry.
#pragma once

#include <QComboBox>

namespace platform {

class FreeTextComboBox final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreeTextComboBox)

public:
    explicit FreeTextComboBox(QWidget* parent = nullptr);

    void showPopup() override;
};

} // namespace platform
