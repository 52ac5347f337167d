#include "platform/controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

#include <cctype>
#include <charconv>
#include <string>

namespace platform {

void makeFreeTextCombo(QComboBox* combo)
{
    // setEditable(true) would build a completer over the list (a proxy model and its view) only
    // to have it thrown away below; a line edit that brings a completer of its own is taken as
    // it is, and giving the box its line edit makes it editable.
    auto* edit = new QLineEdit(combo);
    edit->setCompleter(new QCompleter(edit));
    combo->setLineEdit(edit);
    // A new child joins the end of the focus chain; it belongs right behind its box.
    QWidget::setTabOrder(combo, edit);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // QComboBox matches the typed text to an entry on Return and on focus-out; cut both links.
    QObject::disconnect(edit, &QLineEdit::returnPressed, combo, nullptr);
    QObject::disconnect(edit, &QLineEdit::editingFinished, combo, nullptr);
    QObject::connect(edit, &QLineEdit::textEdited, combo, [combo, edit](const QString& typed) {
        if (combo->currentIndex() == -1)
            return;
        const int cursor = edit->cursorPosition();
        combo->setCurrentIndex(-1);
        edit->setText(typed);
        edit->setCursorPosition(cursor);
    });
}

void setComboNoEntry(QComboBox* combo, const QString& text)
{
    // setCurrentIndex(-1) always empties the edit field, so the text comes second.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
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

double radixNumber(const std::string& s, size_t i, int radix)
{
    double value = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
        any = true;
    }
    return any ? value : 0.0;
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
    // Longest prefix of the form [sign] digits [. digits] [E [sign] digits].
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    size_t end = i;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const size_t expStart = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            ++j;
        if (j > expStart)
            end = j;
    }
    // from_chars reads '.' whatever the C locale says, and it rejects a leading '+'.
    const char* first = s.data();
    if (*first == '+')
        ++first;
    double value = 0.0;
    std::from_chars(first, s.data() + end, value);
    return value;
}

QString numberText(double value, const QLocale& locale)
{
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(value, 'g', 15);
}

void setFocusIfVisible(QWidget* w)
{
    if (w->isVisible())
        w->setFocus(Qt::OtherFocusReason);
}

} // namespace platform
