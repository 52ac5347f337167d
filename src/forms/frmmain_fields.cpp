// The order form's reactions to the clerk: wire fields, the "Other" description, the discount and
// tax free boxes, the focus highlight, the item list with its running subtotal, "checkinfo" and
// "Reset form".
#include "forms/frmmain.h"

#include "forms/mod1.h"
#include "modules/orderkinds.h"
#include "modules/sfile.h"
#include "modules/totals.h"
#include "orderfile/orderfields.h"
#include "orderfile/shopwords.h"
#include "platform/controls/colours.h"
#include "platform/controls/controls.h"
#include "platform/core/clock.h"
#include "platform/core/numbers.h"
#include "platform/session/dialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace forms {

void frmmain::setUpFieldBehaviour()
{
    // activated comes only when the clerk picks an entry, never for typed text or from code.
    connect(cmbcontacttype, &QComboBox::activated, this, &frmmain::cmbcontacttype_Click);
    connect(OptCAR1, &QRadioButton::clicked, this, &frmmain::OptCAR1_Click);
    connect(OptCAR2, &QRadioButton::clicked, this, &frmmain::OptCAR2_Click);
    connect(OptCAR3, &QRadioButton::clicked, this, &frmmain::OptCAR3_Click);
    connect(OptCAR4, &QRadioButton::clicked, this, &frmmain::OptCAR4_Click);
    connect(OptCAR5, &QRadioButton::clicked, this, &frmmain::OptCAR5_Click);
    connect(OptCAR6, &QRadioButton::clicked, this, &frmmain::OptCAR6_Click);
    connect(OptCAR7, &QRadioButton::clicked, this, &frmmain::OptCAR7_Click);
    connect(OptCAR8, &QRadioButton::clicked, this, &frmmain::OptCAR8_Click);
    connect(OptCAR9, &QRadioButton::clicked, this, &frmmain::OptCAR9_Click);
    connect(chkADDDiscount, &QCheckBox::clicked, this, &frmmain::chkADDDiscount_Click);
    connect(chkADDtaxfree, &QCheckBox::clicked, this, &frmmain::chkADDtaxfree_Click);
    connect(cmdORDaddtolist, &QPushButton::clicked, this, &frmmain::cmdORDaddtolist_Click);
    connect(txtORDPrice, &QLineEdit::returnPressed, this, &frmmain::txtORDPrice_ReturnPressed);
    connect(cmdORDRemoveifromlist, &QPushButton::clicked, this, &frmmain::cmdORDRemoveifromlist_Click);
    connect(cmdRecalculate, &QPushButton::clicked, this, &frmmain::cmdRecalculate_Click);
    connect(cmdcheckinfo, &QPushButton::clicked, this, &frmmain::cmdcheckinfo_Click);
    connect(cmdreset, &QPushButton::clicked, this, &frmmain::cmdreset_Click);

    for (QWidget* box : highlightedBoxes())
        box->installEventFilter(this);
    chkADDDiscount->installEventFilter(this);
    chkADDtaxfree->installEventFilter(this);
    List1->installEventFilter(this);
    List2->installEventFilter(this);
    for (QRadioButton* option : occasionOptions())
        option->installEventFilter(this);
}

// Qt's arrow keys between option buttons choose the one they move to only when the one they
// leave was chosen (qt-notes.md, point 19): from the occasions of a fresh form they would move the
// focus and choose nothing. Here they choose the occasion they move to, as on every desktop.
bool frmmain::chooseOccasionByArrow(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_movingBetweenOccasions)
        return false;
    auto* option = qobject_cast<QRadioButton*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QList<int> arrows { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right };
    if (!option || !occasionOptions().contains(option) || !arrows.contains(key->key())
        || key->modifiers() != Qt::NoModifier)
        return false;
    m_movingBetweenOccasions = true;
    QCoreApplication::sendEvent(option, event);
    m_movingBetweenOccasions = false;
    auto* reached = qobject_cast<QRadioButton*>(QApplication::focusWidget());
    if (reached && reached != option && occasionOptions().contains(reached) && !reached->isChecked())
        reached->click();
    return true;
}

namespace {
// The control of a field, found by its name and class: a row whose kind does not match its
// control's class finds none.
template <class Control> Control* controlOf(const QObject* form, const orderfields::Field& field)
{
    Control* control = form->findChild<Control*>(QLatin1String(field.control));
    Q_ASSERT_X(control, field.control, "no control of the class of the field's kind");
    return control;
}
} // namespace

QWidget* frmmain::fieldControl(const orderfields::Field& field) const
{
    return controlOf<QWidget>(this, field);
}

QLineEdit* frmmain::textBox(const orderfields::Field& field) const
{
    Q_ASSERT(field.kind == orderfields::Kind::Text || field.kind == orderfields::Kind::Section);
    return controlOf<QLineEdit>(this, field);
}

QLabel* frmmain::captionLabel(const orderfields::Field& field) const
{
    Q_ASSERT(field.kind == orderfields::Kind::Caption);
    return controlOf<QLabel>(this, field);
}

QComboBox* frmmain::comboBox(const orderfields::Field& field) const
{
    Q_ASSERT(field.kind == orderfields::Kind::ComboText || field.kind == orderfields::Kind::ListIndex);
    return controlOf<QComboBox>(this, field);
}

QCheckBox* frmmain::checkBox(const orderfields::Field& field) const
{
    Q_ASSERT(field.kind == orderfields::Kind::CheckValue);
    return controlOf<QCheckBox>(this, field);
}

QListWidget* frmmain::listBox(const orderfields::Field& field) const
{
    Q_ASSERT(field.kind == orderfields::Kind::List);
    return controlOf<QListWidget>(this, field);
}

QPlainTextEdit* frmmain::multiLineBox(const orderfields::Field& field) const
{
    Q_ASSERT(field.kind == orderfields::Kind::MultiLine);
    return controlOf<QPlainTextEdit>(this, field);
}

QList<QWidget*> frmmain::highlightedBoxes() const
{
    QList<QWidget*> boxes;
    for (const orderfields::Field& f : orderfields::fields()) {
        if (f.focus == orderfields::Focus::Highlighted)
            boxes.append(fieldControl(f));
    }
    return boxes;
}

QList<QRadioButton*> frmmain::occasionOptions() const
{
    return { OptCAR1, OptCAR2, OptCAR3, OptCAR4, OptCAR5, OptCAR6, OptCAR7, OptCAR8, OptCAR9 };
}

bool frmmain::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (openPartyList(watched, event) || chooseOccasionByArrow(watched, event))
        return true;
    // Delete in either item list removes the item, as "remove item" does.
    if (type == QEvent::KeyPress && (watched == List1 || watched == List2)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            cmdORDRemoveifromlist_Click();
            return true;
        }
        return false;
    }
    if (watched == List1 || watched == List2)
        return false;
    if ((type != QEvent::FocusIn && type != QEvent::FocusOut) || qobject_cast<QRadioButton*>(watched))
        return QWidget::eventFilter(watched, event);
    // A box's context menu borrows the focus only while it is open; the box keeps its highlight.
    if (type == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
        return false;

    if (watched == chkADDDiscount) {
        if (type == QEvent::FocusOut)
            chkADDDiscount_LostFocus();
    } else if (watched == chkADDtaxfree) {
        if (type == QEvent::FocusOut)
            chkADDtaxfree_LostFocus();
    } else if (auto* box = qobject_cast<QWidget*>(watched)) {
        if (type == QEvent::FocusIn) {
            highlightedBox_GotFocus(box);
        } else {
            highlightedBox_LostFocus(box);
            closePartyOffers(box);
            if (box == txtDELZip)
                txtDELZip_LostFocus();
        }
    }
    return false;
}

void frmmain::setWireFieldsVisible(bool visible)
{
    for (QWidget* w : { static_cast<QWidget*>(cmbPAYWire), static_cast<QWidget*>(txtPAYFloristName),
             static_cast<QWidget*>(txtPAYFloristCity), static_cast<QWidget*>(txtPAYFloristPH),
             static_cast<QWidget*>(txtPAYPersonSpoke), static_cast<QWidget*>(txtPAYFloristNumber),
             static_cast<QWidget*>(lblPAYFloristName), static_cast<QWidget*>(lblPAYFloristCity),
             static_cast<QWidget*>(lblPAYFloristPH), static_cast<QWidget*>(lblPAYPersonspoke),
             static_cast<QWidget*>(lblPAYFloristNumber) })
        w->setVisible(visible);
}

void frmmain::cmbcontacttype_Click()
{
    setWireFieldsVisible(shopwords::isWireOrder(cmbcontacttype->currentIndex()));
    // A fee the form proposed goes when the order turns out to be wired out.
    if (!m_proposedFee.isEmpty() && txtADDdeliverycharge->text() == m_proposedFee)
        txtDELZip_LostFocus();
}

void frmmain::OptCAR1_Click()
{
    MOD1::HideOtherDescription(*this);
}

void frmmain::OptCAR2_Click()
{
    MOD1::HideOtherDescription(*this);
}

void frmmain::OptCAR3_Click()
{
    MOD1::HideOtherDescription(*this);
}

void frmmain::OptCAR4_Click()
{
    MOD1::HideOtherDescription(*this);
}

void frmmain::OptCAR5_Click()
{
    MOD1::HideOtherDescription(*this);
}

void frmmain::OptCAR6_Click()
{
    MOD1::HideOtherDescription(*this);
}

void frmmain::OptCAR7_Click()
{
    MOD1::HideOtherDescription(*this);
}

void frmmain::OptCAR8_Click()
{
    MOD1::HideOtherDescription(*this);
}

void frmmain::OptCAR9_Click()
{
    MOD1::ShowOtherDescription(*this);
}

void frmmain::chkADDDiscount_Click()
{
    txtADDDiscount->show();
    platform::setFocusIfVisible(txtADDDiscount);
    if (platform::checkValue(chkADDDiscount) != 0)
        platform::setFocusIfVisible(txtADDTotal);
    // The focus has left the box by now, but Qt tells its LostFocus only when the box held the
    // focus before the click; the box's rule must hold either way.
    chkADDDiscount_LostFocus();
}

void frmmain::chkADDDiscount_LostFocus()
{
    txtADDDiscount->setVisible(platform::checkValue(chkADDDiscount) != 0);
}

void frmmain::chkADDtaxfree_Click()
{
    lblADDTaxresult->setAlignment(Qt::AlignCenter);
    lblADDTaxresult->setText(QStringLiteral("NO TAX"));
    repaint();
    platform::setFocusIfVisible(txtADDTotal);
    // As for the discount box: unticking must end in ".06 TAX" even when no LostFocus comes.
    chkADDtaxfree_LostFocus();
}

void frmmain::chkADDtaxfree_LostFocus()
{
    if (platform::checkValue(chkADDtaxfree) != 0)
        return;
    lblADDTaxresult->setAlignment(Qt::AlignCenter);
    // ".06 TAX" at the default rate.
    lblADDTaxresult->setText(totals::taxCaption(shopSettings().rate));
    lblADDTaxresult->repaint();
    chkADDtaxfree->repaint();
}

void frmmain::highlightedBox_GotFocus(QWidget* box)
{
    // White, with a text colour that reads on it whatever the colour scheme.
    platform::setBoxBackground(box, Qt::white);
}

void frmmain::highlightedBox_LostFocus(QWidget* box)
{
    // An empty palette follows the desktop's window background again, even when it changes later.
    box->setPalette(QPalette());
}

void frmmain::cmdORDaddtolist_Click()
{
    addItem();
}

bool frmmain::addItem()
{
    const QString title = QStringLiteral("%PLX");
    if (txtORDItem->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("Must enter a description"), platform::vbInformation, title);
        platform::setFocusIfVisible(txtORDItem);
        return false;
    }
    if (txtORDPrice->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("Must enter a price"), platform::vbInformation, title);
        platform::setFocusIfVisible(txtORDPrice);
        return false;
    }
    // A price beyond the range of a double, or one that would take the subtotal there, could
    // only show as an infinite subtotal: the item is refused like an empty price.
    const double price = platform::leadingNumber(txtORDPrice->text());
    if (!std::isfinite(Subtotal + price)) {
        platform::MsgBox(QStringLiteral("Must enter a smaller price"), platform::vbInformation, title);
        platform::setFocusIfVisible(txtORDPrice);
        return false;
    }
    platform::addListEntry(List1, txtORDItem->text());
    platform::addListEntry(List2, txtORDPrice->text());
    Subtotal += price;
    platform::clearBox(txtORDItem);
    platform::clearBox(txtORDPrice);
    lblADDSubtotalresult->setText(platform::numberText(Subtotal, platform::clock::locale()));
    return true;
}

void frmmain::txtORDPrice_ReturnPressed()
{
    if (addItem())
        platform::setFocusIfVisible(txtORDItem);
}

void frmmain::recomputeSubtotal()
{
    Subtotal = 0.0;
    for (int row = 0; row < List2->count(); ++row)
        Subtotal += platform::leadingNumber(List2->item(row)->text());
    lblADDSubtotalresult->setText(
        List2->count() == 0 ? QString() : platform::numberText(Subtotal, platform::clock::locale()));
}

void frmmain::cmdORDRemoveifromlist_Click()
{
    // The two lists select together; an item is selected when either shows it selected.
    int row = -1;
    for (QListWidget* list : { List1, List2 }) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (!selected.isEmpty()) {
            row = list->row(selected.first());
            break;
        }
    }
    if (row < 0) {
        platform::MsgBox(QStringLiteral("Select the item to remove in the list of items."),
            platform::vbInformation, platform::programTitle());
        platform::setFocusIfVisible(List1);
        return;
    }
    delete List1->takeItem(row);
    delete List2->takeItem(row);
    recomputeSubtotal();
    // On to the next item (the last one when the last was removed), so that several go in a row.
    platform::setFocusIfVisible(List1);
    if (List1->count() > 0) {
        const int next = std::min(row, List1->count() - 1);
        List1->setCurrentRow(next);
        List2->setCurrentRow(next);
    }
}

void frmmain::cmdRecalculate_Click()
{
    const totals::Result result = totals::Recalculate(takeSnapshot(), shopSettings());
    if (result.problem) {
        tell(*result.problem);
        return;
    }
    platform::setBoxText(txtADDTotal, result.total->totalText);
    lblADDTaxresult->setAlignment(Qt::AlignCenter);
    lblADDTaxresult->setText(result.total->taxCaption);
    showStatusMessage(result.total->statusLine);
}

void frmmain::txtDELZip_LostFocus()
{
    const QString typed = txtADDdeliverycharge->text();
    if (!typed.isEmpty() && typed != m_proposedFee)
        return;
    const auto propose = [this](const QString& fee) {
        platform::setBoxText(txtADDdeliverycharge, fee);
        m_proposedFee = fee;
    };
    // A pickup has no delivery address; an order wired out is delivered by the other florist.
    const bool noFee = orderkinds::isPickup(txtDELAddress->text())
        || orderkinds::isWiredOut(cmbcontacttype->currentIndex());
    const std::optional<shopsettings::Proposal> fee
        = noFee ? std::nullopt : shopsettings::feeForZip(shopSettings(), txtDELZip->text());
    if (!fee) {
        // A fee the form proposed for another ZIP goes with it.
        if (!typed.isEmpty())
            propose(QString());
        return;
    }
    const QString amount = shopsettings::centsText(fee->cents);
    propose(amount);
    const QString zip = txtDELZip->text().trimmed();
    showStatusMessage(fee->outOfArea
            ? QStringLiteral("ZIP %1 is out of the shop's delivery area: %2").arg(zip, amount)
            : QStringLiteral("Delivery charge %1 for ZIP %2").arg(amount, zip));
}

void frmmain::cmdcheckinfo_Click()
{
    for (const platform::Notice& problem : Sfile::CheckOrderInfo(takeSnapshot()))
        tell(problem);
}

void frmmain::cmdreset_Click()
{
    // The text boxes of the order that it clears, and the item boxes; the lists, the subtotal
    // and the check boxes stay as they are. A box it keeps starts the next order without the
    // last one's edits.
    using orderfields::Kind;
    for (const orderfields::Field& f : orderfields::fields()) {
        if (f.kind == Kind::Text || f.kind == Kind::Section) {
            QLineEdit* box = textBox(f);
            if (f.reset == orderfields::Reset::Kept)
                platform::forgetUndoHistory(box);
            else
                platform::clearBox(box);
        } else if (f.kind == Kind::MultiLine) {
            // A multi-line box's clear() drops its undo history itself.
            multiLineBox(f)->clear();
        }
    }
    platform::clearBox(txtORDItem);
    platform::clearBox(txtORDPrice);

    platform::MsgBox(QStringLiteral("form cleared!"));

    setWindowTitle(QStringLiteral("Version ") + versionNumbers());
    cmbcontacttype->setCurrentIndex(-1);
    txtADDDiscount->hide();
    setWireFieldsVisible(false);
    platform::setBoxText(txtSENDate, platform::clock::dateNow());
    platform::setBoxText(txtSENTime, platform::clock::timeNow());
    txtSENState->setText(shopwords::defaultState());
    txtCAROther->hide();
    txtDELState->setText(shopwords::defaultState());
    for (QRadioButton* option : occasionOptions())
        platform::clearOption(option);
    // The boxes Reset leaves as they are start the next order without the last one's edits.
    for (QLineEdit* box : { txtDELDirections, cmbcontacttype->lineEdit(), cmbPAYWire->lineEdit() })
        platform::forgetUndoHistory(box);
    // The next order has no file yet, whatever file has the name of the last one, and the status
    // line names no save of it.
    m_ownFile = Sfile::OwnFile();
    m_savedAs.reset();
    showStatus(QString());
    m_proposedFee.clear();
}

} // namespace forms
