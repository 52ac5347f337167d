#include "modules/sfile.h"

#include "modules/orderfile.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/savefile.h"

#include <QDir>

namespace Sfile {
namespace {

QString messageTitle()
{
    return QStringLiteral("PLX Stemledger");
}

QString stillOnForm()
{
    return QStringLiteral(
        "The order is still on the form. Press \"Proccess order\" again once this is put right.");
}

QString characterName(char32_t c)
{
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    if (!QChar::isPrint(c))
        return code;
    return QStringLiteral("\"%1\" (%2)").arg(QString::fromUcs4(&c, 1), code);
}

void refuseCustomer(QChar c)
{
    const QString shown = c.isNull() ? QStringLiteral("a NUL character") : QStringLiteral("\"%1\"").arg(c);
    platform::MsgBox(QStringLiteral("The order file was not written: the Customer field contains %1.\n\n"
                                    "The order file is named after the customer and always goes into the "
                                    "current folder, so the customer may not contain \"/\", \"\\\" or a NUL "
                                    "character.\n\n%2")
                         .arg(shown, stillOnForm()),
        platform::vbCritical, messageTitle());
}

void refuseCharacter(const QString& fileName, const orderfile::Unencodable& what)
{
    platform::MsgBox(QStringLiteral("The order file \"%1\" was not written: the field \"%2\" contains the "
                                    "character %3, which an order file cannot hold.\n\n%4")
                         .arg(fileName, what.field, characterName(what.character), stillOnForm()),
        platform::vbCritical, messageTitle());
}

void reportFailure(const QString& fileName, const QString& folder, const QString& reason)
{
    platform::MsgBox(
        QStringLiteral("The order file \"%1\" could not be saved in the folder \"%2\": %3.\n\n%4")
            .arg(fileName, QDir::toNativeSeparators(folder), reason, stillOnForm()),
        platform::vbCritical, messageTitle());
}

void reportSave(const QString& fileName, const QString& folder, const platform::SaveResult& result)
{
    const QString shownFolder = QDir::toNativeSeparators(folder);
    switch (result.outcome) {
    case platform::SaveResult::Saved:
        return;
    case platform::SaveResult::NotSaved:
        reportFailure(fileName, folder, result.reason);
        return;
    case platform::SaveResult::NoFolder:
        platform::MsgBox(
            QStringLiteral("The order file \"%1\" could not be saved: the folder \"%2\", where the "
                           "order files go, no longer exists.\n\n%3")
                .arg(fileName, shownFolder, stillOnForm()),
            platform::vbCritical, messageTitle());
        return;
    case platform::SaveResult::NotAPlainFile:
        platform::MsgBox(
            QStringLiteral("The order file \"%1\" was not written: in the folder \"%2\" that name "
                           "is %3, which the program will not replace.\n\n%4")
                .arg(fileName, shownFolder, result.reason, stillOnForm()),
            platform::vbCritical, messageTitle());
        return;
    case platform::SaveResult::SavedUnconfirmed:
        platform::MsgBox(
            QStringLiteral("The order file \"%1\" was written in the folder \"%2\", but the system "
                           "could not confirm that it is safely on the disk: %3.\n\nThe order is "
                           "still on the form; press \"Proccess order\" again to save it once more.")
                .arg(fileName, shownFolder, result.reason),
            platform::vbExclamation, messageTitle());
        return;
    }
}

} // namespace

bool WriteOrderFile(const OrderSnapshot& order, const QString& folder)
{
    if (const std::optional<QChar> c = orderfile::forbiddenNameCharacter(order.txtSENCustomer)) {
        refuseCustomer(*c);
        return false;
    }
    const QString fileName = orderfile::fileName(platform::clock::now().date(), order.txtSENCustomer);
    const orderfile::Encoded encoded = orderfile::encode(order);
    if (encoded.unencodable) {
        refuseCharacter(fileName, *encoded.unencodable);
        return false;
    }
    // The file holds card numbers: only the shop's own account may read it.
    const platform::SaveResult result = platform::saveFile(
        folder, fileName, encoded.bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    reportSave(fileName, folder, result);
    return result.outcome == platform::SaveResult::Saved
        || result.outcome == platform::SaveResult::SavedUnconfirmed;
}

} // namespace Sfile
