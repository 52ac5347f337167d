#include "platform/print/printer.h"

#include "platform/core/clock.h"
#include "platform/core/savefile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <cmath>
#include <optional>
#include <sys/stat.h>

namespace platform::printer {
namespace {
std::function<std::unique_ptr<QPrinter>()>& factory()
{
    static std::function<std::unique_ptr<QPrinter>()> f;
    return f;
}

std::function<bool(QPrinter&)>& dialogReplacement()
{
    static std::function<bool(QPrinter&)> d;
    return d;
}

// Qt's print dialog writes local files only: for an orders folder on a share reached by its
// address, the PDF is proposed in the user's documents folder (or home folder).
QString inFolder(const Folder& folder, const QString& fileName)
{
    if (folder.isShare()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QDir(QFileInfo(documents).isDir() ? documents : QDir::homePath()).filePath(fileName);
    }
    return QDir(folder.dialogPath()).filePath(fileName);
}

QString proposedPdfPath(const Folder& folder, const QString& docName, const QString& pdfName)
{
    QString name = pdfName;
    if (name.isEmpty()) {
        name = docName;
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            name.truncate(dot);
        name += QStringLiteral(".pdf");
    }
    // A customer's name may hold a slash, which would make a folder of it.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return inFolder(folder, name);
}

// What stands at the name, when it is anything but a plain file or nothing; the name itself is
// looked at, never what a link points to.
std::optional<QString> notAPlainFile(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return std::nullopt;
    return kindOfFile(st.st_mode);
}

} // namespace

// Qt proposes a PDF file in the current directory only when that lies in the home folder (and
// names it after the document only on X11), so the program proposes its own. And Qt's dialog, on
// Print, tries the PDF file's name by opening it for appending: that follows a link at the name
// (a link to nowhere makes its target, outside the folder) and waits for ever on a named pipe.
// Such a name is refused before Qt looks at it, and the dialog stays open for another; any other
// name goes on to Qt's own checks (an existing file to overwrite, the printer's conflicting
// options), which accept the dialog.
bool takeOverFileName(QPrintDialog& dialog, const QString& proposed, const Tell& refused)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!buttons || !fileName || dialog.metaObject()->indexOfMethod("_q_checkFields()") < 0
        || !QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr))
        return false;
    fileName->setText(proposed);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, fileName, refused] {
        if (fileName->isEnabled()) {
            if (const std::optional<QString> what = notAPlainFile(fileName->text())) {
                refused(
                    Notice(QStringLiteral("%1 is %2, not a plain file.\nPlease choose a different file name.")
                               .arg(QDir::toNativeSeparators(fileName->text()), *what),
                        vbExclamation, dialog.windowTitle()));
                return;
            }
        }
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    });
    return true;
}

std::unique_ptr<QPrinter> makePrinter()
{
    if (factory())
        return factory()();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(shopPaper());
    return printer;
}

QPageSize shopPaper()
{
    // Qt's CUPS support is loaded here, at the first question about a printer, not at start-up.
    const QPageSize media = QPrinterInfo::defaultPrinter().defaultPageSize();
    if (media.isValid())
        return media;
    return QPageSize(
        clock::locale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

QSize pageSizeTwips()
{
    const QPageLayout layout = makePrinter()->pageLayout();
    // From the page size's own definition: the layout keeps whole points, which would make A4
    // 11900 x 16840 twips instead of 11906 x 16838, and other units are rounded to 0.01.
    const QPageSize page = layout.pageSize();
    QSizeF twips;
    switch (page.definitionUnits()) {
    case QPageSize::Millimeter:
        twips = page.definitionSize() * (1440.0 / 25.4);
        break;
    case QPageSize::Inch:
        twips = page.definitionSize() * 1440.0;
        break;
    default:
        twips = page.size(QPageSize::Point) * 20.0;
        break;
    }
    if (layout.orientation() == QPageLayout::Landscape)
        twips.transpose();
    return QSize(static_cast<int>(std::lround(twips.width())), static_cast<int>(std::lround(twips.height())));
}

QString newPdfPath(const Folder& folder)
{
    const QString stem = QStringLiteral("Stemledger print ")
        + platform::clock::now().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    QString path = inFolder(folder, stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = inFolder(folder, QStringLiteral("%1 (%2).pdf").arg(stem).arg(n));
    return path;
}

bool choosePrinter(
    QPrinter& printer, QWidget* parent, const Folder& folder, const QString& pdfName, const Tell& refused)
{
    if (dialogReplacement())
        return dialogReplacement()(printer);
    QPrintDialog dialog(&printer, parent);
    // Without its parts, Qt's own proposal and checks stand.
    takeOverFileName(dialog, proposedPdfPath(folder, printer.docName(), pdfName), refused);
    return dialog.exec() == QDialog::Accepted;
}

void setPrinterFactory(std::function<std::unique_ptr<QPrinter>()> f)
{
    factory() = std::move(f);
}

void setPrintDialog(std::function<bool(QPrinter&)> dialog)
{
    dialogReplacement() = std::move(dialog);
}

} // namespace platform::printer
