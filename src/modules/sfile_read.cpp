#include "modules/sfile.h"

#include "orderfile/orderfile.h"
#include "platform/core/readfile.h"
#include "platform/session/dialogs.h"

#include <QDir>

namespace Sfile {
namespace {

QString messageTitle()
{
    return QStringLiteral("PLX Stemledger");
}

QString formKept()
{
    return QStringLiteral("The form keeps the order it holds.");
}

} // namespace

std::optional<OpenedOrder> ReadOrderFile(const QString& path)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    const platform::ReadResult read = platform::readFile(path, orderfile::MaxFileSize);
    if (!read.ok) {
        platform::MsgBox(QStringLiteral("The order file \"%1\" could not be opened: %2.\n\n%3")
                             .arg(shownPath, read.reason, formKept()),
            platform::vbCritical, messageTitle());
        return std::nullopt;
    }
    orderfile::Decoded decoded = orderfile::decode(read.bytes);
    if (decoded.order)
        return OpenedOrder { std::move(*decoded.order), OwnFile(read.bytes) };
    const orderfile::DecodeError& e = decoded.error;
    const QString where
        = e.line > 0 ? QStringLiteral("Line %1: expected ").arg(e.line) : QStringLiteral("Expected ");
    platform::MsgBox(QStringLiteral("The order file \"%1\" was not opened: it is not a whole order file as "
                                    "this program writes it.\n\n%2%3; found %4.\n\n%5")
                         .arg(shownPath, where, e.expected, e.found, formKept()),
        platform::vbCritical, messageTitle());
    return std::nullopt;
}

} // namespace Sfile
