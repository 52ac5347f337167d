#include "platform/controls/freetextcombobox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace platform {

namespace {

// Stands in for a completer while a box takes its line edit, and is taken away again at once.
QCompleter* idleCompleter()
{
    static QCompleter* const idle = new QCompleter(QCoreApplication::instance());
    return idle;
}

// A line edit shows the text around its cursor, and a picked entry or a text the clerk leaves
// puts the cursor at the end: a text wider than the box would lose its start ("Vire type").
class EditField final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        // The box's own list borrows the focus while it is open; the clerk is still at the box.
        if (event->reason() != Qt::PopupFocusReason)
            setCursorPosition(0);
    }
};

} // namespace

FreeTextComboBox::FreeTextComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // setEditable(true) would build a completer over the list (a proxy model and its view) only
    // to have it thrown away below; a line edit that brings a completer of its own is taken as
    // it is, and giving the box its line edit makes it editable.
    auto* edit = new EditField(this);
    edit->setCompleter(idleCompleter());
    setLineEdit(edit);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // QComboBox matches the typed text to an entry on Return and on focus-out; cut both links.
    disconnect(edit, &QLineEdit::returnPressed, this, nullptr);
    disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& typed) {
        if (currentIndex() == -1)
            return;
        const int cursor = edit->cursorPosition();
        setCurrentIndex(-1);
        edit->setText(typed);
        edit->setCursorPosition(cursor);
    });
    connect(this, &QComboBox::activated, edit, [edit] { edit->setCursorPosition(0); });
}

void FreeTextComboBox::showPopup()
{
    // Qt widens the list to its widest entry only for a combo box without text entry.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth());
    QComboBox::showPopup();
}

} // namespace platform
