// Makes a folder of realistic order files with the program's own encoder, for the benchmarks of
// a shop's years of orders: N orders taken over a year (about N / 7 regular senders, each with a
// few recipients; one order in twenty with 100 items, the others 1 to 4; card numbers as the
// form keeps them), named as the form names them ("6.25Margaret Smith.DAT", " 2", " 3" ... for
// a sender's second order of a day). With --status, a status file beside every order
// ("6.25Margaret Smith.DAT.status"). The folder is the benchmarks' own: keep it out of the
// repository.
//
//   makeorders N FOLDER [--status]
#include "orderfile/orderfile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cstdio>
#include <random>

namespace {

// The bytes are UTF-8, so readers of these tables go through QString::fromUtf8. The literal is
// split before its last "e" because a hex escape takes every hex digit after it and would swallow
// that letter.
const char* const First[]
    = { "John", "Mary", "James", "Patricia", "Robert", "Jennifer", "Michael", "Linda", "William", "Elizabeth",
          "David", "Barbara", "Richard", "Susan", "Joseph", "Jessica", "Thomas", "Sarah", "Charles", "Karen",
          "Ren\xc3\xa9"
          "e",
          "Zo\xc3\xab", "Margaret", "Dorothy" };
const char* const Last[] = { "Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis",
    "Rodriguez", "Martinez", "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson", "Thomas", "Taylor",
    "Moore", "Jackson", "Martin", "Lee", "Perez", "Thompson", "White", "Harris", "Sanchez", "Clark",
    "Ramirez", "Lewis", "Robinson", "Walker", "Young", "Allen", "King", "Wright", "Scott", "Torres", "Nguyen",
    "Hill", "Flores", "O'Brien-Smyth", "Dubois" };
const char* const Streets[] = { "Oak St", "Main St", "Kanawha Blvd", "Elm St", "Quarrier St", "Virginia St",
    "MacCorkle Ave", "Washington St", "Lee St", "Capitol St" };
const char* const Cities[] = { "Charleston", "Huntington", "Dunbar", "Nitro", "St. Albans",
    "South Charleston", "Elkins", "Beckley" };
// Runs parallel to Cities: the entry at an index is the zip of the city at the same index, so both
// lists must grow and be reordered together.
const char* const Zips[] = { "25301", "25701", "25064", "25143", "25177", "25303", "26241", "25801" };
const char* const Flowers[] = { "Dozen red roses", "Spring bouquet", "Lily arrangement", "Orchid plant",
    "Corsage", "Boutonniere", "Sympathy wreath", "Tulip vase", "Sunflower basket", "Carnation mix" };

// Taking the array by reference lets the compiler deduce N, so a table can grow without a count to
// update. Each call uses up one number of the generator.
template <class T, size_t N> const T& pick(const T (&list)[N], std::mt19937& random)
{
    return list[random() % N];
}

// The middle group is 100 to 999, so it needs no padding; the last is 0 to 9999 and is padded to
// four digits, 42 giving "0042".
QString phone(std::mt19937& random)
{
    return QStringLiteral("304-%1-%2")
        .arg(random() % 900 + 100)
        .arg(random() % 10000, 4, 10, QLatin1Char('0'));
}

struct Person
{
    QString name, address, city, zip, home, work;
};

Person person(std::mt19937& random)
{
    Person p;
    p.name
        = QString::fromUtf8(pick(First, random)) + QLatin1Char(' ') + QString::fromUtf8(pick(Last, random));
    p.address
        = QStringLiteral("%1 %2").arg(random() % 9000 + 1).arg(QString::fromUtf8(pick(Streets, random)));
    // One draw serves both tables, so that city and zip agree: 2 gives Dunbar with 25064.
    const size_t place = random() % std::size(Cities);
    p.city = QString::fromUtf8(Cities[place]);
    p.zip = QString::fromUtf8(Zips[place]);
    p.home = phone(random);
    // Two in three have no work number; the field then stays empty.
    if (random() % 3 == 0)
        p.work = phone(random);
    return p;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return std::fprintf(stderr, "usage: makeorders N FOLDER [--status]\n"), 2;
    // Text that is not a number gives 0, and then no order is written.
    const int count = QByteArray(argv[1]).toInt();
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const bool status = argc > 3 && QByteArray(argv[3]) == "--status";
    QDir().mkpath(folder);
    // The fixed seed makes a run repeatable. Everything is drawn from this one sequence, so a draw
    // added, removed or moved changes all the data after it. --status draws nothing and leaves the
    // orders as they are.
    std::mt19937 random(20260625);
    QList<Person> senders;
    // At least one sender, since below seven orders the division gives 0 and the choice of a
    // sender below would take a remainder by zero.
    for (int i = 0; i < std::max(1, count / 7); ++i)
        senders.append(person(random));
    // The list at an index belongs to the sender at that index. Each gets one to four recipients,
    // so choosing among them never divides by zero either.
    QList<QList<Person>> recipients(senders.size());
    for (QList<Person>& own : recipients) {
        for (int r = int(random() % 4) + 1; r > 0; --r)
            own.append(person(random));
    }
    const QDate first(2025, 6, 26);
    // Holds the names given in this run only, not those already in the folder: a second run into
    // the same folder writes over files of the same name.
    QSet<QString> names;
    for (int n = 0; n < count; ++n) {
        const qsizetype s = qsizetype(random() % senders.size());
        const Person& sender = senders.at(s);
        const Person& recipient = recipients.at(s).at(qsizetype(random() % recipients.at(s).size()));
        // Spreads the orders evenly, in date order, over days 0 to 364: of 20,000, order 10,000
        // falls on day 182, December 25. The product is taken in 64 bits because n * 365 overflows
        // an int from about 5.9 million orders.
        const QDate taken = first.addDays(qint64(n) * 365 / count);
        OrderSnapshot o;
        o.txtSENDate = taken.toString(QStringLiteral("M/d/yyyy"));
        o.txtSENTime = QStringLiteral("%1:%2:%3 %4")
                           .arg(random() % 12 + 1)
                           .arg(random() % 60, 2, 10, QLatin1Char('0'))
                           .arg(random() % 60, 2, 10, QLatin1Char('0'))
                           .arg(random() % 2 ? QStringLiteral("AM") : QStringLiteral("PM"));
        o.txtSENCustomer = sender.name;
        o.txtSENAddress = sender.address;
        o.txtSENCity = sender.city;
        o.txtSENState = QStringLiteral("WV");
        o.txtSENZip = sender.zip;
        o.txtSENHomePH = sender.home;
        o.txtSENWorkPH = sender.work;
        o.txtPAYccnumber = QStringLiteral("4111 1111 1111 %1").arg(random() % 10000, 4, 10, QLatin1Char('0'));
        o.txtPAYexpdate
            = QStringLiteral("%1/%2").arg(random() % 12 + 1, 2, 10, QLatin1Char('0')).arg(27 + random() % 4);
        o.cmbcontacttypeListIndex = int(random() % 5);
        // Three of the five contact types, 2 to 4, carry a florist, placed in the recipient's
        // city.
        if (o.cmbcontacttypeListIndex >= 2) {
            o.txtPAYFloristName = QStringLiteral("Blooms of %1").arg(recipient.city);
            o.txtPAYFloristCity = recipient.city;
            o.txtPAYFloristPH = phone(random);
        }
        o.occasion = QStringLiteral("OptCAR%1").arg(random() % 9 + 1);
        o.txtDELDevliverto = recipient.name;
        // One in ten a pickup.
        if (random() % 10 != 0) {
            o.txtDELAddress = recipient.address;
            o.txtDELCity = recipient.city;
            o.txtDELState = QStringLiteral("WV");
            o.txtDELZip = recipient.zip;
        }
        o.txtDELHomePH = recipient.home;
        o.txtDELWorkPH = recipient.work;
        o.txtDELDDate = taken.addDays(random() % 4).toString(QStringLiteral("M/d/yyyy"));
        // Delivery times fall on the quarter hour: the remainder is taken first, then multiplied,
        // giving 0, 15, 30 or 45.
        o.txtDELDTime = QStringLiteral("%1:%2 %3")
                            .arg(random() % 12 + 1)
                            .arg(random() % 4 * 15, 2, 10, QLatin1Char('0'))
                            .arg(random() % 2 ? QStringLiteral("AM") : QStringLiteral("PM"));
        if (random() % 3 == 0)
            o.txtDELSpecial = QStringLiteral("Leave at the back door");
        if (random() % 4 == 0)
            o.txtDELDirections = QStringLiteral("Past the church, second left");
        // Goes by the order's number, not by chance, so the share of long orders is exact and
        // order 0 is always one of them.
        const int items = n % 20 == 0 ? 100 : int(random() % 4) + 1;
        double subtotal = 0;
        for (int i = 0; i < items; ++i) {
            const int price = int(random() % 80) + 10;
            o.List1.append(QString::fromUtf8(pick(Flowers, random)));
            o.List2.append(QString::number(price));
            subtotal += price;
        }
        o.txtADDdeliverycharge = QStringLiteral("7.5");
        // The default format keeps six significant digits. That is enough here: prices are whole
        // numbers up to 89, so 100 items come to 8900 at most.
        o.lblADDSubtotalresultCaption = QString::number(subtotal);
        o.lblADDTaxresultCaption = QString::number(subtotal * 0.06, 'f', 2);
        // Tax of 6 percent and the delivery charge set above, which must change together with the
        // 7.5 here. A subtotal of 50 gives tax 3.00 and total 60.50.
        o.txtADDTotal = QString::number(subtotal * 1.06 + 7.5, 'f', 2);
        o.txtCARCard = QStringLiteral("Happy birthday!\nWith love, %1")
                           .arg(sender.name.section(QLatin1Char(' '), 0, 0));
        const orderfile::Encoded encoded = orderfile::encode(o);
        if (encoded.bytes.isEmpty())
            return std::fprintf(stderr, "order %d cannot be encoded\n", n), 2;
        QString name = orderfile::fileName(taken, sender.name);
        // The number goes into the sender's name before the file name is built, and counts up from
        // 2 until the name is new.
        for (int k = 2; names.contains(name); ++k)
            name = orderfile::fileName(taken, sender.name + QStringLiteral(" %1").arg(k));
        names.insert(name);
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(encoded.bytes) != encoded.bytes.size())
            return std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName())), 2;
        // Every order gets the same two lines, whatever its own date.
        if (status) {
            QFile beside(file.fileName() + QStringLiteral(".status"));
            if (!beside.open(QIODevice::WriteOnly)
                || beside.write(QByteArray("2025-06-26T10:05:00-04:00\tmade\tMS\n"
                                           "2025-06-26T13:20:00-04:00\tout\tMS\tJD\n"))
                    <= 0)
                return 2;
        }
    }
    std::printf("%d orders in %s%s\n", count, qPrintable(folder), status ? " with status files" : "");
    return 0;
}
