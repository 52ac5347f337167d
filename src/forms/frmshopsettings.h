// "Shop settings...": the shop's name, address and phone, its tax rate and what it applies to, and
// the delivery fees by ZIP code, as one modal dialog over the order form. It edits the settings
// file of the orders folder (modules/shopsettings.h) as it was read when the dialog opened, and OK
// saves it only over that: when another counter has saved the settings meanwhile, the clerk is
// told, and the dialog shows the other counter's settings in place of the edits, for the clerk to
// change again. Every field has a mnemonic and a name a screen reader reads.
#pragma once

#include "modules/shopsettings.h"
#include "platform/core/folder.h"
#include "ui_frmshopsettings.h"

#include <QDialog>

#include <optional>

namespace forms {

class frmShopSettings final : public QDialog, public Ui::frmShopSettings
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmShopSettings)

public:
    frmShopSettings(const platform::Folder& folder, QWidget* parent = nullptr);
    ~frmShopSettings() override;

    // The settings as the folder holds them once the dialog closed with OK.
    const shopsettings::Reading& saved() const { return m_reading; }

    void accept() override;

private:
    void putSettings(const shopsettings::Settings& settings);
    // The settings as the fields give them; none, after the clerk was told which field is wrong.
    std::optional<shopsettings::Settings> takeSettings();
    void refuse(const QString& text, QWidget* field);

    platform::Folder m_folder;
    shopsettings::Reading m_reading;
};

} // namespace forms
