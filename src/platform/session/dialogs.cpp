#include "platform/session/dialogs.h"

#include <utility>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace platform {
namespace {
MsgBoxSink& sink()
{
    static MsgBoxSink s;
    return s;
}

QuestionSink& questionSink()
{
    static QuestionSink s;
    return s;
}

ChoiceSink& choiceSink()
{
    static ChoiceSink s;
    return s;
}

OpenFileSink& openFileSink()
{
    static OpenFileSink s;
    return s;
}

FolderSink& folderSink()
{
    static FolderSink s;
    return s;
}

QMessageBox::Icon iconFor(int style)
{
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}
} // namespace

QString applicationTitle()
{
    return QStringLiteral("Stemledger");
}

void MsgBox(const QString& prompt, int style, const QString& title)
{
    const QString shown = title.isEmpty() ? applicationTitle() : title;
    if (sink()) {
        sink()(prompt, style, shown);
        return;
    }
    // The window the message belongs to. Activation comes back to it only some time after a
    // box closes (and without a window manager never), so a message that follows at once finds
    // no active window and falls back on the owner of the one before.
    static QPointer<QWidget> lastOwner;
    QWidget* owner = QApplication::activeWindow();
    if (!owner && lastOwner && lastOwner->isVisible())
        owner = lastOwner;
    {
        QMessageBox box(iconFor(style), shown, prompt, QMessageBox::Ok, owner);
        box.exec();
    }
    // The caller goes on to move the focus in its window; that needs the window active again.
    lastOwner = owner;
    if (owner)
        owner->activateWindow();
}

void setMsgBoxSink(MsgBoxSink s)
{
    sink() = std::move(s);
}

bool AskYesNo(const QString& prompt, const QString& title)
{
    const QString shown = title.isEmpty() ? applicationTitle() : title;
    if (questionSink())
        return questionSink()(prompt, shown);
    QWidget* owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Question, shown, prompt, QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    const bool yes = box.exec() == QMessageBox::Yes;
    if (owner)
        owner->activateWindow();
    return yes;
}

QuestionSink setQuestionSink(QuestionSink s)
{
    return std::exchange(questionSink(), std::move(s));
}

int AskChoice(const QString& prompt, const QString& title, const QStringList& buttons, int cancel)
{
    Q_ASSERT(cancel >= 0 && cancel < buttons.size());
    const QString shown = title.isEmpty() ? applicationTitle() : title;
    if (choiceSink())
        return choiceSink()(prompt, shown, buttons, cancel);
    QWidget* owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Warning, shown, prompt, QMessageBox::NoButton, owner);
    QList<QPushButton*> added;
    for (qsizetype i = 0; i < buttons.size(); ++i)
        added.append(
            box.addButton(buttons.at(i), i == cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    box.setDefaultButton(added.at(cancel));
    box.setEscapeButton(added.at(cancel));
    box.exec();
    const qsizetype answer = added.indexOf(box.clickedButton());
    if (owner)
        owner->activateWindow();
    return answer < 0 ? cancel : int(answer);
}

void setChoiceSink(ChoiceSink s)
{
    choiceSink() = std::move(s);
}

QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& folder, const QString& filters)
{
    if (openFileSink())
        return openFileSink()(folder, filters);
    QFileDialog dialog(parent, title, folder, filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt's dialog opens too narrow for its detail view: the size and the type are cut ("518...tes",
    // "pla...ent"). Once the folder is read, the columns take the width of what they show and the
    // dialog grows by what they need, as far as the screen allows.
    auto* view = dialog.findChild<QTreeView*>();
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (view && model) {
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&dialog, view] {
            for (int column = 0; column < view->model()->columnCount(view->rootIndex()); ++column)
                view->resizeColumnToContents(column);
            const int more = view->header()->length() - view->viewport()->width();
            const QScreen* screen = dialog.screen();
            const int room = screen ? screen->availableGeometry().width() : dialog.width() + more;
            if (more > 0)
                dialog.resize(std::min(dialog.width() + more, room), dialog.height());
        });
    }
    QString path;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        path = dialog.selectedFiles().constFirst();
    if (parent)
        parent->activateWindow();
    return path;
}

void setOpenFileSink(OpenFileSink s)
{
    openFileSink() = std::move(s);
}

QString chooseFolder(QWidget* parent, const QString& title, const QString& folder)
{
    if (folderSink())
        return folderSink()(folder);
    // A field for a share's address (Qt's folder dialog reaches local folders only) beside the
    // desktop's folder dialog, which fills the field with the folder chosen there.
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label
        = new QLabel(QStringLiteral("&Folder, or a share's address (smb://server/share/folder):"), &dialog);
    auto* row = new QHBoxLayout;
    auto* field = new QLineEdit(folder, &dialog);
    field->setObjectName(QStringLiteral("txtOrdersFolder"));
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 48);
    label->setBuddy(field);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), &dialog);
    browse->setObjectName(QStringLiteral("cmdOrdersFolderBrowse"));
    row->addWidget(field, 1);
    row->addWidget(browse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
        const QString start = field->text().startsWith(QLatin1String("smb://"), Qt::CaseInsensitive)
            ? QString()
            : field->text();
        const QString path = QFileDialog::getExistingDirectory(&dialog, title, start);
        if (!path.isEmpty())
            field->setText(path);
    });
    QString chosen;
    if (dialog.exec() == QDialog::Accepted)
        chosen = field->text().trimmed();
    if (parent)
        parent->activateWindow();
    return chosen;
}

void setFolderSink(FolderSink s)
{
    folderSink() = std::move(s);
}

} // namespace platform
