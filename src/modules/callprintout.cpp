/*
 * Lays out the call list as lines on a print surface. callListPrintout packs the job's name and
 * messages with a function that calls printCallList, so nothing is laid out until that function is
 * given a surface. Each reminder becomes a block: date, occasion and sender, then details from
 * column 36, ending in a space for the outcome.
 */
#include "modules/callprintout.h"

#include "platform/core/clock.h"
#include "platform/surface/printsurface.h"

using platform::column;

namespace {

// Parts that are blank after trimming are dropped, so no separator is left hanging: "Ann" and " "
// give "Ann", not "Ann, ".
QString joined(const QStringList& parts, const QString& between)
{
    QStringList kept;
    for (const QString& p : parts) {
        if (!p.trimmed().isEmpty())
            kept.append(p.trimmed());
    }
    return kept.join(between);
}

} // namespace

Printout callListPrintout(
    const QList<reminders::Reminder>& list, const QDate& from, int days, const QLocale& locale)
{
    // The function holds copies of the list and the dates, so it does not depend on the caller's
    // own still being there when it runs.
    return { QStringLiteral("Reminders ") + from.toString(QStringLiteral("yyyy-MM-dd")), QString(),
        QStringLiteral("The call list was not printed"),
        QStringLiteral("The call list was saved as a PDF file:"), QStringLiteral("Call list"),
        [list, from, days, locale](
            platform::PrintSurface& surface) { printCallList(surface, list, from, days, locale); } };
}

void printCallList(platform::PrintSurface& target, const QList<reminders::Reminder>& list, const QDate& from,
    int days, const QLocale& locale)
{
    target.setFont(QStringLiteral("Verdana"));
    target.setFontSize(10);
    target.print({});
    // Both ends are named: June 1 with 7 days reads June 1 to June 8.
    target.print({ QStringLiteral("Reminders from %1 to %2")
                       .arg(platform::clock::shortDateText(from, locale),
                           platform::clock::shortDateText(from.addDays(days), locale)) });
    target.print(
        { list.size() == 1 ? QStringLiteral("1 call") : QStringLiteral("%1 calls").arg(list.size()) });
    for (const reminders::Reminder& r : list) {
        const reminders::Source& o = r.order;
        target.print({});
        target.print({ locale.dayName(r.date.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ')
                + platform::clock::shortDateText(r.date, locale),
            column(20), reminders::occasionCaption(o.occasion), column(36), textOn(target, o.sender) });
        const QString phones = joined({ o.senderHomePhone, o.senderWorkPhone }, QStringLiteral(", "));
        // Without either phone the line is left out.
        if (!phones.isEmpty())
            target.print({ column(36), QStringLiteral("Phone: ") + phones });
        target.print({ column(36),
            QStringLiteral("For: ")
                + textOn(target, joined({ o.recipient, o.recipientCity }, QStringLiteral(", "))) });
        target.print({ column(36),
            QStringLiteral("Last time: ")
                + joined({ reminders::itemsText(o), o.total }, QStringLiteral(", ")) });
        if (r.called)
            target.print({ column(36), reminders::calledText(*r.called, locale) });
        target.print({ column(36), QStringLiteral("Outcome ______") });
    }
}
