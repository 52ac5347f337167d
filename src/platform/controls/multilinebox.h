// The multi-line text box: a plain-text editor that refuses a paste bringing nothing. When
// nobody owns the clipboard or the X primary selection (nothing copied yet, or the program that
// copied has closed), Qt hands the editor data with no formats at all, and Qt 6.4.2's editor
// reads the first of them without looking: Ctrl+V, Shift+Insert, a middle click or the context
// menu's Paste ended the program. Every paste and drop passes the two functions below.
#pragma once

#include <QPlainTextEdit>

namespace platform {

class MultiLineBox final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MultiLineBox)

public:
    explicit MultiLineBox(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace platform
