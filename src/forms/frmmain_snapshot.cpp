// The order form's values as a snapshot, read through the table of the order's fields.
#include "forms/frmmain.h"

#include "modules/orderfields.h"
#include "platform/controls.h"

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
        QWidget* control = fieldControl(f);
        switch (f.kind) {
        case Kind::Text:
        case Kind::Section:
            s.*f.member.text = static_cast<QLineEdit*>(control)->text();
            break;
        case Kind::Caption:
            s.*f.member.text = static_cast<QLabel*>(control)->text();
            break;
        case Kind::ComboText:
            s.*f.member.text = static_cast<QComboBox*>(control)->currentText();
            break;
        case Kind::ListIndex:
            s.*f.member.number = static_cast<QComboBox*>(control)->currentIndex();
            break;
        case Kind::CheckValue:
            s.*f.member.number = platform::checkValue(static_cast<QCheckBox*>(control));
            break;
        case Kind::Occasion:
            s.*f.member.text = chosenOccasion();
            break;
        case Kind::List:
            s.*f.member.list = entries(static_cast<QListWidget*>(control));
            break;
        case Kind::MultiLine:
            s.*f.member.text = multiLineText(static_cast<QPlainTextEdit*>(control));
            break;
        }
    }
    // The printout shows the contact type's text, the check the wire type's position.
    s.cmbcontacttypeText = cmbcontacttype->currentText();
    s.cmbPAYWireListIndex = cmbPAYWire->currentIndex();
    return s;
}

} // namespace forms
