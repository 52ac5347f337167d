#include "platform/controls/multilinebox.h"

#include <QMimeData>

namespace platform {
namespace {
// Qt compares the first format of the data with "text/markdown" before it looks at anything else,
// and its test of what may be inserted reads the data without checking for a null pointer.
bool bringsSomething(const QMimeData* source)
{
    return source && !source->formats().isEmpty();
}
} // namespace

MultiLineBox::MultiLineBox(QWidget* parent)
    : QPlainTextEdit(parent)
{ }

bool MultiLineBox::canInsertFromMimeData(const QMimeData* source) const
{
    return bringsSomething(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void MultiLineBox::insertFromMimeData(const QMimeData* source)
{
    if (bringsSomething(source))
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace platform
