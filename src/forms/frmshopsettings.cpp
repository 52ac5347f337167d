/*
 * Moves the shop's settings between the orders folder and the fields. The constructor reads them
 * into m_reading and putSettings shows them; on OK, accept has takeSettings parse the fields and
 * hands the result to shopsettings::save together with m_reading, the state the edits started
 * from. A field that does not parse ends in refuse, before anything is saved. m_reading is
 * replaced only by the reading that save returns.
 */
#include "forms/frmshopsettings.h"

#include "platform/controls/controls.h"
#include "platform/core/notice.h"
#include "platform/session/dialogs.h"

#include <QPushButton>
#include <QRegularExpression>

namespace forms {

frmShopSettings::frmShopSettings(const platform::Folder& folder, QWidget* parent)
    : QDialog(parent)
    , m_folder(folder)
{
    // The fields exist only after setupUi, so the connections and putSettings have to follow it.
    setupUi(this);
    platform::keepSingleLine(this);
    connect(btnShopSettings, &QDialogButtonBox::accepted, this, &frmShopSettings::accept);
    connect(btnShopSettings, &QDialogButtonBox::rejected, this, &frmShopSettings::reject);
    m_reading = shopsettings::read(m_folder);
    putSettings(m_reading.settings);
}

frmShopSettings::~frmShopSettings() = default;

void frmShopSettings::putSettings(const shopsettings::Settings& s)
{
    txtShopName->setText(s.name);
    txtShopAddress->setText(s.address);
    txtShopPhone->setText(s.phone);
    txtTaxRate->setText(shopsettings::rateText(s.rate));
    chkTaxDelivery->setChecked(s.taxDelivery);
    chkTaxWire->setChecked(s.taxWire);
    // One fee a line, the ZIP, a space and the amount: the shape takeSettings splits again.
    QStringList fees;
    for (const shopsettings::ZipFee& fee : s.fees)
        fees.append(fee.zip + QLatin1Char(' ') + shopsettings::centsText(fee.cents));
    txtZipFees->setPlainText(fees.join(QLatin1Char('\n')));
    // An empty box stands for no such fee, which differs from a fee of zero; takeSettings leaves
    // outOfArea unset for it.
    txtOutOfArea->setText(s.outOfArea ? shopsettings::centsText(*s.outOfArea) : QString());
    cmbCardNumbers->setCurrentIndex(s.cardLastFourOnly ? 1 : 0);
}

void frmShopSettings::refuse(const QString& text, QWidget* field)
{
    platform::MsgBox(text, platform::vbInformation, platform::programTitle());
    field->setFocus();
}

// Stops at the first field that does not parse, so the clerk gets one message at a time, with the
// focus in the field it is about.
std::optional<shopsettings::Settings> frmShopSettings::takeSettings()
{
    shopsettings::Settings s;
    s.name = txtShopName->text().trimmed();
    s.address = txtShopAddress->text().trimmed();
    s.phone = txtShopPhone->text().trimmed();
    const std::optional<qint64> rate = shopsettings::readRate(txtTaxRate->text());
    if (!rate) {
        refuse(QStringLiteral("The tax rate \"%1\" is not a rate from 0 to less than 1, such as 0.06.")
                   .arg(txtTaxRate->text()),
            txtTaxRate);
        return std::nullopt;
    }
    s.rate = *rate;
    s.taxDelivery = chkTaxDelivery->isChecked();
    s.taxWire = chkTaxWire->isChecked();
    s.cardLastFourOnly = cmbCardNumbers->currentIndex() == 1;
    // Any run of blanks and equals signs parts the words: "25701 = 7.50" gives "25701" and "7.50".
    static const QRegularExpression separator(QStringLiteral("[\\s=]+"));
    const QStringList lines = txtZipFees->toPlainText().split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList words = lines.at(i).split(separator, Qt::SkipEmptyParts);
        // Blank lines are passed over but still counted in i, so the number in the message matches
        // the line as the clerk sees it.
        if (words.isEmpty())
            continue;
        // Takes exactly two words: "25701" alone or "25701 7.50 x" leaves the fee empty and is
        // refused below.
        const std::optional<qint64> fee
            = words.size() == 2 ? shopsettings::readCents(words.at(1)) : std::nullopt;
        // A ZIP code or its first characters: letters, digits and dashes, so that the file's
        // line reads back as it was written.
        static const QRegularExpression zip(QStringLiteral("^[A-Za-z0-9-]+$"));
        if (!fee || !zip.match(words.at(0)).hasMatch()) {
            refuse(QStringLiteral("Line %1 of the delivery fees, \"%2\", is not a ZIP and its fee, such as "
                                  "25701 7.50.")
                       .arg(i + 1)
                       .arg(lines.at(i).trimmed()),
                txtZipFees);
            return std::nullopt;
        }
        s.fees.append({ words.at(0), *fee });
    }
    if (!txtOutOfArea->text().trimmed().isEmpty()) {
        s.outOfArea = shopsettings::readCents(txtOutOfArea->text());
        if (!s.outOfArea) {
            refuse(QStringLiteral("The fee for any other ZIP \"%1\" is not an amount.")
                       .arg(txtOutOfArea->text()),
                txtOutOfArea);
            return std::nullopt;
        }
    }
    return s;
}

void frmShopSettings::accept()
{
    const std::optional<shopsettings::Settings> settings = takeSettings();
    // Returning without QDialog::accept keeps the dialog open with the edits in it.
    if (!settings)
        return;
    const shopsettings::SaveOutcome saved = shopsettings::save(m_folder, *settings, m_reading);
    switch (saved.outcome) {
    case shopsettings::SaveOutcome::Saved:
        m_reading = saved.now;
        QDialog::accept();
        return;
    case shopsettings::SaveOutcome::ChangedMeanwhile:
        // The settings saved meanwhile become the base for the next OK; with the old reading, that
        // save would be held against a state already replaced.
        m_reading = saved.now;
        putSettings(m_reading.settings);
        platform::MsgBox(QStringLiteral("The shop's settings were changed at another counter while this "
                                        "window was open. It now shows them as they were saved there; "
                                        "make your changes again and press OK to save them."),
            platform::vbExclamation, platform::programTitle());
        txtShopName->setFocus();
        return;
    // The edits and m_reading stay as they were, so OK can be pressed again.
    case shopsettings::SaveOutcome::Failed:
        platform::MsgBox(QStringLiteral("The shop's settings were not saved: %1.").arg(saved.reason),
            platform::vbCritical, platform::programTitle());
        return;
    }
}

} // namespace forms
