#include "platform/printerqueue.h"

#include <QFile>
#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>

#include <cups/cups.h>

namespace platform::printer {
namespace {
// Where the print dialog keeps the CUPS options of its job, page and printer tabs (pages per
// sheet, page set, banner pages, the printer's own settings); Qt's CUPS engine reads them there.
const auto DialogCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QString lastError()
{
    QString reason = QString::fromUtf8(cupsLastErrorString());
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

// The job's options as Qt's CUPS engine passes them, so that a job printed here comes out as one
// that Qt would have printed.
int jobOptions(const QPrinter& printer, cups_option_t** options)
{
    int count = 0;
    const auto add = [&count, options](const char* name, const QString& value) {
        count = cupsAddOption(name, value.toUtf8().constData(), count, options);
    };
    const QPageLayout layout = printer.pageLayout();
    add("media", layout.pageSize().key());
    if (printer.copyCount() > 1) {
        add("copies", QString::number(printer.copyCount()));
        if (printer.collateCopies())
            add("Collate", QStringLiteral("True"));
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        add("sides", QStringLiteral("one-sided"));
        break;
    case QPrinter::DuplexAuto:
        add("sides",
            portrait ? QStringLiteral("two-sided-long-edge") : QStringLiteral("two-sided-short-edge"));
        break;
    case QPrinter::DuplexLongSide:
        add("sides", QStringLiteral("two-sided-long-edge"));
        break;
    case QPrinter::DuplexShortSide:
        add("sides", QStringLiteral("two-sided-short-edge"));
        break;
    }
    if (!portrait)
        add("landscape", QStringLiteral("true"));
    const QStringList dialogOptions = printer.printEngine()->property(DialogCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < dialogOptions.size(); i += 2)
        add(dialogOptions.at(i).toUtf8().constData(), dialogOptions.at(i + 1));
    return count;
}
} // namespace

std::optional<QPageSize> defaultMedia()
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return std::nullopt;
    std::optional<QPageSize> paper;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        // The destination's own choice (lpoptions), else the printer's media-default.
        // (cupsGetDestMediaDefault takes Letter for a printer with no media option of its own.)
        QByteArray media = cupsGetOption("media", dest->num_options, dest->options);
        if (media.isEmpty()) {
            if (ipp_attribute_t* attribute = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media"))
                media = ippGetString(attribute, 0, nullptr);
        }
        cups_size_t size;
        // In hundredths of a millimetre.
        if (!media.isEmpty()
            && cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, media.constData(), 0, &size)
            && size.width > 0 && size.length > 0)
            paper = QPageSize(QSizeF(size.width, size.length) / 100.0, QPageSize::Millimeter);
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return paper;
}

std::optional<QString> submitJob(const QPrinter& printer, const QString& pdfFile)
{
    // An instance ("shop/draft") is a set of options on the client; the queue is the printer.
    const QByteArray queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toUtf8();
    http_t* http
        = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!http)
        return QStringLiteral("the print service (CUPS) cannot be reached at %1")
            .arg(QString::fromUtf8(cupsServer()));

    std::optional<QString> failure;
    // Asked first, because a job for a queue that has gone fails with a meaningless reason.
    if (cups_dest_t* dest = cupsGetNamedDest(http, queue.constData(), nullptr)) {
        cupsFreeDests(1, dest);
        cups_option_t* options = nullptr;
        const int count = jobOptions(printer, &options);
        if (cupsPrintFile2(http, queue.constData(), QFile::encodeName(pdfFile).constData(),
                printer.docName().toUtf8().constData(), count, options)
            == 0)
            failure = lastError();
        cupsFreeOptions(count, options);
    } else {
        failure = lastError();
    }
    httpClose(http);
    return failure;
}

} // namespace platform::printer
