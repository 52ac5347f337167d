#include "modules/sfile.h"

#include "forms/formrefs.h"
#include "modules/orderfile.h"
#include "modules/ordersnapshot.h"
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

void reportFailure(const QString& fileName, const QString& reason)
{
    platform::MsgBox(
        QStringLiteral("The order file \"%1\" could not be saved in the folder \"%2\": %3.\n\n%4")
            .arg(fileName, QDir::toNativeSeparators(QDir::currentPath()), reason, stillOnForm()),
        platform::vbCritical, messageTitle());
}

} // namespace

void WriteOrderFile()
{
    forms::frmmain* form = frmmain.get();
    if (!form)
        return;
    const OrderSnapshot order = takeSnapshot(*form);
    if (const std::optional<QChar> c = orderfile::forbiddenNameCharacter(order.txtSENCustomer)) {
        refuseCustomer(*c);
        return;
    }
    const QString fileName = orderfile::fileName(platform::clock::now().date(), order.txtSENCustomer);
    const orderfile::Encoded encoded = orderfile::encode(order);
    if (encoded.unencodable) {
        refuseCharacter(fileName, *encoded.unencodable);
        return;
    }
    // The file holds card numbers: only the shop's own account may read it.
    if (const std::optional<QString> reason
        = platform::saveFile(fileName, encoded.bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        reportFailure(fileName, *reason);
}

} // namespace Sfile
