#include "platform/controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QValidator>

#include <string>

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

namespace {
bool isSkipped(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A whole number after &H or &O. Too many digits give infinity, like a decimal number beyond
// the range of a double.
double radixNumber(const std::string& s, size_t i, int radix)
{
    double value = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int digit = -1;
        if (isDigit(c))
            digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
    }
    return value;
}

// The length of the longest prefix of the form [sign] digits [. digits] [E [sign] digits], with
// at least one digit before or after the point; 0 when there is none.
size_t decimalLength(const std::string& s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i)
        ++digits;
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && isDigit(s[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const size_t exponentStart = j;
        while (j < s.size() && isDigit(s[j]))
            ++j;
        if (j > exponentStart)
            return j;
    }
    return i;
}
} // namespace

double leadingNumber(const QString& text)
{
    std::string s;
    s.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        if (isSkipped(c))
            continue;
        s.push_back(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x7f');
    }
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h')
            return radixNumber(s, 2, 16);
        if (s[1] == 'O' || s[1] == 'o')
            return radixNumber(s, 2, 8);
    }
    const size_t length = decimalLength(s);
    if (length == 0)
        return 0.0;
    // The C locale reads '.' whatever the clerk's settings, and beyond the range of a double it
    // gives an infinity (a tiny number gives 0), where std::from_chars would give nothing at all.
    return QLocale::c().toDouble(QLatin1StringView(s.data(), static_cast<qsizetype>(length)));
}

QString numberText(double value, const QLocale& locale)
{
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(value, 'g', 15);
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
