/*
 * Asks for what one status event needs and hands it back as trimmed text. The constructor fits one
 * form to the event by showing just the rows it needs, updateFields() decides after each edit
 * whether OK is enabled, and answer() reads the boxes back. These three choose by the event
 * separately, so a new event with its own box needs a branch in each. askMark() runs the dialog
 * and stores the initials only once it was accepted.
 */
#include "forms/frmmark.h"

#include <QPushButton>
#include <QSettings>

namespace forms {
namespace {

using orderstatus::Event;

// QSettings cannot be copied: the object is built directly in the caller's variable, so the return
// must stay a plain constructor call.
QSettings settings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Stemledger"),
        QStringLiteral("Stemledger"));
}

const QString InitialsKey = QStringLiteral("counter/initials");
const QString DriverKey = QStringLiteral("counter/driver");
// Both the last entry of the lists and the text that updateFields() and answer() compare the
// choice with, so all of them must use this one constant.
const QString Other = QStringLiteral("Other\u2026");

void showRow(QWidget* label, QWidget* field, bool shown)
{
    label->setVisible(shown);
    field->setVisible(shown);
}

} // namespace

QStringList frmMark::deliveredHow()
{
    return { QStringLiteral("Delivered to recipient"), QStringLiteral("Left with a neighbour"),
        QStringLiteral("Left at the door"), QStringLiteral("Left at reception"), Other };
}

QStringList frmMark::notDeliveredWhy()
{
    return { QStringLiteral("Not at home"), QStringLiteral("Wrong address"), QStringLiteral("Refused"),
        QStringLiteral("Moved or discharged"), Other };
}

frmMark::frmMark(Event event, const QString& what, QWidget* parent)
    : QDialog(parent)
    , m_event(event)
{
    setupUi(this);
    const QString caption
        = event == Event::Cancelled ? QStringLiteral("Cancel order") : orderstatus::eventCaption(event);
    setWindowTitle(caption);
    // The two-argument arg() fills both places in one pass, so a "%2" inside an order's name is
    // not taken for a place to fill.
    lblWhat->setText(event == Event::Cancelled ? QStringLiteral("Cancel %1.").arg(what)
                                               : QStringLiteral("Mark %1 \"%2\".").arg(what, caption));
    const QSettings s = settings();
    txtInitials->setText(s.value(InitialsKey).toString());
    txtDriver->setText(s.value(DriverKey).toString());
    if (event == Event::Delivered) {
        lblHow->setText(QStringLiteral("&How"));
        cmbHow->addItems(deliveredHow());
    } else if (event == Event::NotDelivered) {
        lblHow->setText(QStringLiteral("&Why"));
        cmbHow->addItems(notDeliveredWhy());
    }
    if (event == Event::Confirmed)
        lblNote->setText(QStringLiteral("&Told to"));
    showRow(lblDriver, txtDriver, event == Event::Out);
    showRow(lblHow, cmbHow, event == Event::Delivered || event == Event::NotDelivered);
    showRow(lblReceivedBy, txtReceivedBy, event == Event::Delivered);
    showRow(lblNote, txtNote, event == Event::Cancelled || event == Event::Confirmed);
    // Connected after the boxes are filled, hence the direct updateFields() call below for the
    // first state. txtReceivedBy is left out because OK does not depend on it.
    for (QLineEdit* box : { txtInitials, txtDriver, txtOther, txtNote })
        connect(box, &QLineEdit::textChanged, this, &frmMark::updateFields);
    connect(cmbHow, &QComboBox::currentIndexChanged, this, &frmMark::updateFields);
    connect(btnMark, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(btnMark, &QDialogButtonBox::rejected, this, &QDialog::reject);
    updateFields();
    adjustSize();
    // The first box that still needs a text; the initials proposed are taken with Return.
    QWidget* first = txtInitials;
    // isVisibleTo() tells what will show once the dialog opens; isVisible() is still false here.
    // With "AB" remembered and the event Out, the focus goes to the driver's box, its text
    // selected so that typing replaces it.
    if (!txtInitials->text().isEmpty()) {
        if (txtDriver->isVisibleTo(this))
            first = txtDriver;
        else if (cmbHow->isVisibleTo(this))
            first = cmbHow;
        else if (txtNote->isVisibleTo(this))
            first = txtNote;
    }
    first->setFocus();
    if (auto* box = qobject_cast<QLineEdit*>(first))
        box->selectAll();
}

frmMark::~frmMark() = default;

QString frmMark::choice() const
{
    return cmbHow->currentText();
}

void frmMark::updateFields()
{
    const bool other = cmbHow->isVisibleTo(this) && choice() == Other;
    showRow(lblOther, txtOther, other);
    // Blanks alone do not count as a text. "Delivered" with a listed choice needs just the
    // initials; with "Other…" it needs txtOther as well.
    bool complete = !txtInitials->text().trimmed().isEmpty();
    if (m_event == Event::Out)
        complete = complete && !txtDriver->text().trimmed().isEmpty();
    if (other)
        complete = complete && !txtOther->text().trimmed().isEmpty();
    if (m_event == Event::Cancelled || m_event == Event::Confirmed)
        complete = complete && !txtNote->text().trimmed().isEmpty();
    btnMark->button(QDialogButtonBox::Ok)->setEnabled(complete);
}

MarkAnswer frmMark::answer() const
{
    MarkAnswer a;
    a.initials = txtInitials->text().trimmed();
    switch (m_event) {
    case Event::Out:
        a.note = txtDriver->text().trimmed();
        break;
    case Event::Delivered:
    case Event::NotDelivered:
        // A listed choice becomes the note word for word; for "Other…" the clerk's own text takes
        // its place.
        a.note = choice() == Other ? txtOther->text().trimmed() : choice();
        if (m_event == Event::Delivered)
            a.receivedBy = txtReceivedBy->text().trimmed();
        break;
    case Event::Cancelled:
    case Event::Confirmed:
        a.note = txtNote->text().trimmed();
        break;
    default:
        break;
    }
    return a;
}

void frmMark::remember() const
{
    QSettings s = settings();
    s.setValue(InitialsKey, txtInitials->text().trimmed());
    if (m_event == Event::Out)
        s.setValue(DriverKey, txtDriver->text().trimmed());
    s.sync();
}

std::optional<MarkAnswer> askMark(Event event, const QString& what, QWidget* parent)
{
    frmMark dialog(event, what, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    dialog.remember();
    return dialog.answer();
}

} // namespace forms
