// The order form's values as a snapshot, read through the table of the order's fields, and an
// order put back on the form through the same table.
#include "forms/frmmain.h"

#include "forms/mod1.h"
#include "orderfile/orderfields.h"
#include "orderfile/shopwords.h"
#include "platform/controls/controls.h"
#include "platform/core/clock.h"
#include "platform/core/numbers.h"

#include <QTextDocument>

namespace forms {
namespace {
// A long order holds thousands of entries: the texts are moved into a list made at its full size
// rather than appended one by one.
QStringList entries(const QListWidget* list)
{
    const int count = list->count();
    QStringList out(count);
    QString* const texts = out.data();
    for (int i = 0; i < count; ++i)
        texts[i] = list->item(i)->text();
    return out;
}

// toPlainText() turns no-break spaces into plain ones; the raw text keeps every character and
// marks line breaks as paragraph or line separators.
QString multiLineText(const QPlainTextEdit* box)
{
    QString text = box->document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}
} // namespace

QString frmmain::chosenOccasion() const
{
    for (const QRadioButton* option : occasionOptions()) {
        if (option->isChecked())
            return option->objectName();
    }
    return QString();
}

OrderSnapshot frmmain::takeSnapshot() const
{
    using orderfields::Kind;
    OrderSnapshot s;
    for (const orderfields::Field& f : orderfields::fields()) {
        switch (f.kind) {
        case Kind::Text:
        case Kind::Section:
            s.*f.member.text = textBox(f)->text();
            break;
        case Kind::Caption:
            s.*f.member.text = captionLabel(f)->text();
            break;
        case Kind::ComboText:
            s.*f.member.text = comboBox(f)->currentText();
            break;
        case Kind::ListIndex:
            s.*f.member.number = comboBox(f)->currentIndex();
            break;
        case Kind::CheckValue:
            s.*f.member.number = platform::checkValue(checkBox(f));
            break;
        case Kind::Occasion:
            s.*f.member.text = chosenOccasion();
            break;
        case Kind::List:
            s.*f.member.list = entries(listBox(f));
            break;
        case Kind::MultiLine:
            s.*f.member.text = multiLineText(multiLineBox(f));
            break;
        }
    }
    return s;
}

void frmmain::putOrder(const OrderSnapshot& o)
{
    using orderfields::Kind;
    // The fields the file does not hold follow from the others (the contact type's text) or stay
    // as the form holds them.
    for (const orderfields::Field* row : orderfields::fileFields()) {
        const orderfields::Field& f = *row;
        switch (f.kind) {
        case Kind::Text:
        case Kind::Section:
            platform::setBoxText(textBox(f), o.*f.member.text);
            break;
        case Kind::Caption:
            captionLabel(f)->setText(o.*f.member.text);
            break;
        case Kind::ComboText: {
            // A text that is one of the entries was picked from the list, as the clerk mostly does.
            QComboBox* combo = comboBox(f);
            const int entry = combo->findText(o.*f.member.text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (entry >= 0)
                combo->setCurrentIndex(entry);
            else
                platform::setComboNoEntry(combo, o.*f.member.text);
            break;
        }
        case Kind::ListIndex:
            if (o.*f.member.number >= 0)
                comboBox(f)->setCurrentIndex(o.*f.member.number);
            break;
        case Kind::CheckValue:
            checkBox(f)->setChecked(o.*f.member.number != 0);
            break;
        case Kind::Occasion:
            for (QRadioButton* option : occasionOptions())
                option->setChecked(option->objectName() == o.*f.member.text);
            break;
        case Kind::List: {
            QListWidget* list = listBox(f);
            for (const QString& entry : o.*f.member.list)
                platform::addListEntry(list, entry);
            break;
        }
        case Kind::MultiLine:
            multiLineBox(f)->setPlainText(o.*f.member.text);
            break;
        }
    }

    // What the clerk's keying would have left: the wire fields for a wire order, the "Other"
    // description with its option, the discount amount while the box is ticked, a tax note
    // centred as its handlers set it.
    setWireFieldsVisible(shopwords::isWireOrder(cmbcontacttype->currentIndex()));
    if (OptCAR9->isChecked())
        MOD1::ShowOtherDescription(*this);
    txtADDDiscount->setVisible(platform::checkValue(chkADDDiscount) != 0);
    if (!lblADDTaxresult->text().isEmpty())
        lblADDTaxresult->setAlignment(Qt::AlignCenter);
    // The next item adds to the subtotal as the label shows it, which the program wrote in its
    // own locale; a caption written otherwise gives its leading number.
    const QString subtotal = lblADDSubtotalresult->text();
    bool isNumber = false;
    const double shown = platform::clock::locale().toDouble(subtotal, &isNumber);
    Subtotal = isNumber ? shown : platform::leadingNumber(subtotal);
}

} // namespace forms
