/*
 * Reads an order file's bytes and decodes them, answering with either the opened order or one
 * critical notice. The two public readers differ only in how they reach the bytes, by a path or by
 * a name within a folder; both hand the result to orderOf, which decodes it and words the
 * refusals.
 */
#include "modules/sfile.h"

#include "orderfile/orderfile.h"
#include "platform/core/readfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Sfile {
namespace {

platform::Notice refusal(const QString& text)
{
    return { text, platform::vbCritical, platform::programTitle() };
}

// What is on the form after a refusal, which changes nothing there.
QString formKept(bool formHoldsAnOrder)
{
    return formHoldsAnOrder ? QStringLiteral("The form keeps the order it holds.")
                            : QStringLiteral("The form holds no order: it is as a fresh start leaves it.");
}

// The order read, and the file it is in: its path for the clerk, its name in its folder.
ReadResult orderOf(const platform::ReadResult& read, const QString& shownPath, const QString& fileName,
    bool formHoldsAnOrder)
{
    if (!read.ok)
        return { std::nullopt,
            refusal(QStringLiteral("The order file \"%1\" could not be opened: %2.\n\n%3")
                        .arg(shownPath, read.reason, formKept(formHoldsAnOrder))) };
    orderfile::Decoded decoded = orderfile::decode(read.bytes);
    // The OwnFile takes the very bytes that were decoded, so a later save can tell by comparison
    // whether the file at the name is still this one.
    if (decoded.order)
        return { OpenedOrder { std::move(*decoded.order), OwnFile(read.bytes, fileName) }, std::nullopt };
    const orderfile::DecodeError& e = decoded.error;
    const QString where
        = e.line > 0 ? QStringLiteral("Line %1: expected ").arg(e.line) : QStringLiteral("Expected ");
    return { std::nullopt,
        refusal(QStringLiteral("The order file \"%1\" was not opened: it is not a whole order file as "
                               "this program writes it.\n\n%2%3; found %4.\n\n%5")
                    .arg(shownPath, where, e.expected, e.found, formKept(formHoldsAnOrder))) };
}

} // namespace

ReadResult ReadOrderFile(const QString& path, const QString& shownAs, bool formHoldsAnOrder)
{
    // shownAs serves the messages alone: the order's own file name is the last part of path,
    // whatever the clerk is shown.
    return orderOf(platform::readFile(path, orderfile::MaxFileSize),
        QDir::toNativeSeparators(shownAs.isEmpty() ? path : shownAs), QFileInfo(path).fileName(),
        formHoldsAnOrder);
}

ReadResult ReadOrderFileAt(const platform::Folder& folder, const QByteArray& name, bool formHoldsAnOrder)
{
    // A share is read through the folder object by the decoded name, any other folder through its
    // descriptor by the name's raw bytes.
    const platform::ReadResult read = folder.isShare()
        ? platform::readFileAt(folder, QFile::decodeName(name), orderfile::MaxFileSize)
        : platform::readFileAt(folder.descriptor(), name, orderfile::MaxFileSize);
    return orderOf(read, folder.name() + QLatin1Char('/') + platform::Folder::displayName(name),
        platform::Folder::displayName(name), formHoldsAnOrder);
}

} // namespace Sfile
