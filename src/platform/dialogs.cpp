/*
 * Fills in the title, then hands the message to the sink if one is set, or else blocks in a real
 * box until the clerk closes it.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {
namespace {
MsgBoxSink& sink()
{
    // Built at the first call, so it does not depend on the order of static initialisation.
    static MsgBoxSink s;
    return s;
}

QMessageBox::Icon iconFor(int style)
{
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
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
    QMessageBox box(iconFor(style), shown, prompt, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void setMsgBoxSink(MsgBoxSink s)
{
    sink() = std::move(s);
}

} // namespace platform
