#include "platform/freetextcombobox.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QLineEdit>

namespace platform {

namespace {

// Stands in for a completer while a box takes its line edit, and is taken away again at once.
QCompleter* idleCompleter()
{
    static QCompleter* const idle = new QCompleter(QCoreApplication::instance());
    return idle;
}

} // namespace

FreeTextComboBox::FreeTextComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // setEditable(true) would build a completer over the list (a proxy model and its view) only
    // to have it thrown away below; a line edit that brings a completer of its own is taken as
    // it is, and giving the box its line edit makes it editable.
    auto* edit = new QLineEdit(this);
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
}

} // namespace platform
