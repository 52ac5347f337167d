#include "platform/controls/controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QValidator>

namespace platform {

void setComboNoEntry(QComboBox* combo, const QString& text)
{
    // setCurrentIndex(-1) always empties the edit field, so the text comes second.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
    combo->lineEdit()->setCursorPosition(0);
}

void clearOption(QAbstractButton* option)
{
    if (!option->isChecked())
        return;
    const bool exclusive = option->autoExclusive();
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(exclusive);
}

int checkValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void makeListBox(QListWidget* list)
{
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void addListEntry(QListWidget* list, const QString& text)
{
    auto* entry = new QListWidgetItem(text);
    // Every entry is one line: the first one measured gives the height of all. A width of 0
    // lets each entry take the list's own width, so nothing scrolls sideways.
    if (list->count() > 0)
        entry->setSizeHint(list->item(0)->sizeHint());
    list->addItem(entry);
    if (list->count() == 1)
        entry->setSizeHint(QSize(0, list->sizeHintForIndex(list->indexFromItem(entry)).height()));
}

void scrollTogether(QListWidget* inner, QListWidget* outer)
{
    inner->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* innerBar = inner->verticalScrollBar();
    QScrollBar* outerBar = outer->verticalScrollBar();
    // The inner list's bar is hidden but still takes the wheel and the keys.
    QObject::connect(innerBar, &QScrollBar::valueChanged, outerBar, &QScrollBar::setValue);
    QObject::connect(outerBar, &QScrollBar::valueChanged, innerBar, &QScrollBar::setValue);
    QObject::connect(
        inner, &QListWidget::currentRowChanged, outer, qOverload<int>(&QListWidget::setCurrentRow));
    QObject::connect(
        outer, &QListWidget::currentRowChanged, inner, qOverload<int>(&QListWidget::setCurrentRow));
}

namespace {
class SingleLineValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        if (!input.contains(QLatin1Char('\n')) && !input.contains(QLatin1Char('\r')))
            return Acceptable;
        QString out;
        out.reserve(input.size());
        int newPos = pos;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            // CR LF is one line break, so one blank.
            if (c == QLatin1Char('\r') && i + 1 < input.size() && input.at(i + 1) == QLatin1Char('\n')) {
                if (i < pos)
                    --newPos;
                continue;
            }
            out.append(c == QLatin1Char('\r') || c == QLatin1Char('\n') ? QLatin1Char(' ') : c);
        }
        input = out;
        pos = newPos;
        return Acceptable;
    }
};
} // namespace

void keepSingleLine(QWidget* window)
{
    auto* validator = new SingleLineValidator(window);
    const auto boxes = window->findChildren<QLineEdit*>();
    for (QLineEdit* box : boxes)
        box->setValidator(validator);
}

void setBoxText(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setCursorPosition(0);
}

void clearBox(QLineEdit* box)
{
    // Setting the text, unlike clear(), starts the undo history afresh.
    box->setText(QString());
}

void forgetUndoHistory(QLineEdit* box)
{
    if (!box->isUndoAvailable() && !box->isRedoAvailable())
        return;
    const int cursor = box->cursorPosition();
    box->setText(box->text());
    box->setCursorPosition(cursor);
}

void setFocusIfVisible(QWidget* w)
{
    if (w->isVisible())
        w->setFocus(Qt::OtherFocusReason);
}

} // namespace platform
