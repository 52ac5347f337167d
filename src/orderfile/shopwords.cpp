/*
 * Answers lookups by position or option name from fixed tables. Each contact type's text and wire
 * flag share one array row, and the list callers see is built from that array, so a position means
 * the same entry in both. The lists are built on first use and then shared by reference.
 */
#include "orderfile/shopwords.h"

#include <iterator>

namespace shopwords {

namespace {
struct ContactType
{
    const char* text;
    bool wire;
};

// clang-format off
constexpr ContactType ContactTypes[] = {
    { "Walk in", false },
    { "Phone in", false },
    { "Wire in", true },
    { "Wire out(Walk in)", true },
    { "Wire out(Phone in)", true },
};
// clang-format on
} // namespace

const QStringList& contactTypes()
{
    static const QStringList types = [] {
        QStringList out;
        for (const ContactType& t : ContactTypes)
            out.append(QLatin1String(t.text));
        return out;
    }();
    return types;
}

QString contactType(int position)
{
    // QList::value gives an empty string for a position outside the list, such as -1.
    return contactTypes().value(position);
}

bool isWireOrder(int position)
{
    // The bounds are tested first because the array is indexed directly: -1 and 5 give false
    // unread, 3 gives true.
    return position >= 0 && position < int(std::size(ContactTypes)) && ContactTypes[position].wire;
}

bool isWireIn(int position)
{
    // Matches the text, so rewording that table entry alone would make this false for every
    // position.
    return isWireOrder(position) && contactType(position) == QLatin1String("Wire in");
}

const QStringList& wireTypes()
{
    static const QStringList types { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4") };
    return types;
}

const QList<Occasion>& occasions()
{
    static const QList<Occasion> table = {
        { "OptCAR1", "Sympathy" },
        { "OptCAR2", "Anniversary" },
        { "OptCAR3", "Birthday" },
        { "OptCAR4", "Holiday" },
        { "OptCAR5", "Baby boy" },
        { "OptCAR6", "Baby girl" },
        { "OptCAR7", "Get well" },
        { "OptCAR8", "Congrads" },
        { "OptCAR9", "Other" },
    };
    return table;
}

QString occasionCaption(const QString& option)
{
    for (const Occasion& o : occasions()) {
        if (option == QLatin1String(o.option))
            return QLatin1String(o.caption);
    }
    return QString();
}

bool isOccasion(QStringView option)
{
    for (const Occasion& o : occasions()) {
        if (option == QLatin1String(o.option))
            return true;
    }
    return false;
}

// Goes by position, not caption: an entry appended after "OptCAR9" would be returned instead.
QString otherOccasion()
{
    // The last of the options.
    return QLatin1String(occasions().constLast().option);
}

QString contactTypePlaceholder()
{
    return QStringLiteral("contact type");
}

QString wireTypePlaceholder()
{
    return QStringLiteral("Wire type");
}

QString defaultState()
{
    return QStringLiteral("WV");
}

} // namespace shopwords
