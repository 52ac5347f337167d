// The senders and recipients of earlier orders offered while the clerk types, with no window:
// what is typed, and the offers in their order. A name is found from the start of any of its
// words, case and accents ignored; a phone by its digits alone; one offer for a sender or
// recipient of many orders, from the newest; at most ten; the recipients of the sender on the
// form first.
#include "modules/earlierparties.h"

#include <QtTest>

using EarlierParties::EarlierOrder;
using EarlierParties::Lookup;
using EarlierParties::Offer;
using EarlierParties::Party;

namespace {

// Fills the fields the offers are checked on. State and zip are the same for everyone, so they
// can't tell two parties apart, and directions and work phone stay empty until a test sets them on
// the result.
Party person(const QString& name, const QString& address, const QString& city, const QString& phone)
{
    Party p;
    p.name = name;
    p.address = address;
    p.city = city;
    p.state = QStringLiteral("WV");
    p.zip = QStringLiteral("25301");
    p.homePhone = phone;
    return p;
}

// Date and text come from the same day number, so the order that counts as newest also shows the
// latest date: day 24 gives 24 June at 10:00 and "6/24/2026". Without a recipient the order
// carries an empty one.
EarlierOrder order(int day, const Party& sender, const Party& recipient = {})
{
    EarlierOrder o;
    o.sender = sender;
    o.recipient = recipient;
    o.taken = QDateTime(QDate(2026, 6, day), QTime(10, 0));
    o.orderDate = QStringLiteral("6/%1/2026").arg(day);
    return o;
}

// The folder's earlier orders: Smith twice at the same address (the newer with a new phone
// number counts as another sender), Smith at another address, Renée Dubois, O'Brien-Smyth, and a
// hospital several senders sent to.
QList<EarlierOrder> earlierOrders()
{
    // Sent to by two senders, on day 24 and on day 23, so the recipient tests can see which of the
    // two orders an offer was taken from.
    const Party hospital = person(QStringLiteral("CAMC Memorial Hospital"),
        QStringLiteral("3200 MacCorkle Ave"), QStringLiteral("Charleston"), QStringLiteral("304-388-5432"));
    Party mother = person(QStringLiteral("Mary Smith"), QStringLiteral("9 Elm St"), QStringLiteral("Elkins"),
        QStringLiteral("(304) 636-1234"));
    // The only directions in the list. recipients() looks for them again in the offer, to see that
    // the whole party comes through and not just the fields in the shown text.
    mother.directions = QStringLiteral("Blue door");
    // The days run 20, 24, 22, 23, 21, out of order on purpose for the tests: an offer list that
    // simply followed this sequence, forwards or backwards, would fail the newest-first rows.
    return {
        order(20,
            person(QStringLiteral("John Smith"), QStringLiteral("12 Oak St"), QStringLiteral("Charleston"),
                QStringLiteral("304-555-0100")),
            mother),
        order(24,
            person(QStringLiteral("John Smith"), QStringLiteral("12 Oak St"), QStringLiteral("Charleston"),
                QStringLiteral("304-555-0100")),
            hospital),
        order(22,
            person(QStringLiteral("Smithers"), QStringLiteral("1 Pine Rd"), QStringLiteral("Dunbar"),
                QStringLiteral("304.555.0199"))),
        order(23,
            person(QStringLiteral("Ren\u00e9e Dubois"), QStringLiteral("4 Rue Main"),
                QStringLiteral("Charleston"), QStringLiteral("304 555 0142")),
            hospital),
        order(21,
            person(QStringLiteral("Pat O'Brien-Smyth"), QStringLiteral("7 Hill"), QStringLiteral("Nitro"),
                QStringLiteral("3047550111")),
            person(QStringLiteral("Mary Smithfield"), QStringLiteral("2 Vine"), QStringLiteral("Nitro"),
                QString())),
    };
}

// Reduces the offers to their texts, so that one comparison covers the wording, the number of
// offers and their order.
QStringList shown(const QList<Offer>& offers)
{
    QStringList out;
    for (const Offer& o : offers)
        out.append(o.shown);
    return out;
}

} // namespace

// Each test builds its own Lookup from a list of orders and asks it directly, so no test depends
// on what another looked up. The table functions ending in _data supply the rows for the test of
// the same name.
class TestEarlierParties final : public QObject
{
    Q_OBJECT

private slots:
    // The box column picks the search: "name" goes to sendersByName(), anything else to
    // sendersByPhone(). The expected texts carry the date of the order an offer comes from, so a
    // wrong choice among a sender's orders shows up too.
    void senders_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        // John Smith ordered on day 20 and day 24 with the same name, address and phone. The two
        // make one offer, dated by the later order.
        const QString smith = QStringLiteral("John Smith, 12 Oak St, Charleston, 304-555-0100 (6/24/2026)");
        const QString smithers = QStringLiteral("Smithers, 1 Pine Rd, Dunbar, 304.555.0199 (6/22/2026)");
        const QString renee
            = QStringLiteral("Ren\u00e9e Dubois, 4 Rue Main, Charleston, 304 555 0142 (6/23/2026)");
        const QString pat = QStringLiteral("Pat O'Brien-Smyth, 7 Hill, Nitro, 3047550111 (6/21/2026)");
        // "Smi" starts the second word of John Smith and the only word of Smithers; day 24 goes
        // before day 22. Mary Smith and Mary Smithfield match as well, but they are recipients and
        // must not appear here.
        QTest::newRow("a later word, one offer for two orders, newest first")
            << "name"
            << "Smi" << QStringList { smith, smithers };
        QTest::newRow("the first word") << "name"
                                        << "jo" << QStringList { smith };
        // One letter more than "Smith", so John Smith drops out and only Smithers is left.
        QTest::newRow("case ignored") << "name"
                                      << "SMITHE" << QStringList { smithers };
        QTest::newRow("accents ignored, either way") << "name"
                                                     << "renee" << QStringList { renee };
        QTest::newRow("accent typed") << "name"
                                      << "Ren\u00e9" << QStringList { renee };
        // The same letters must not find the Smiths: "smy" and "smi" part at the third letter.
        QTest::newRow("a word after a hyphen") << "name"
                                               << "smy" << QStringList { pat };
        QTest::newRow("a word after an apostrophe") << "name"
                                                    << "bri" << QStringList { pat };
        // The typed text runs across the blank: the first word is complete, the second only begun.
        QTest::newRow("two words") << "name"
                                   << "john sm" << QStringList { smith };
        // "mith" stands inside both Smith and Smithers, but no word starts with it.
        QTest::newRow("not inside a word") << "name"
                                           << "mith" << QStringList {};
        // John Smith and Smithers would both fit "S"; the list stays empty because the text is too
        // short to search with.
        QTest::newRow("one character: nothing yet") << "name"
                                                    << "S" << QStringList {};
        // Typed text and stored phones are both cut down to digits. "(304) 555-01" becomes
        // 30455501, which starts 3045550100, 3045550142 and 3045550199 although each is punctuated
        // differently; their orders are of days 24, 23 and 22. 3047550111 differs at the fourth
        // digit.
        QTest::newRow("phone, punctuation ignored")
            << "phone"
            << "(304) 555-01" << QStringList { smith, renee, smithers };
        QTest::newRow("phone, digits only") << "phone"
                                            << "30475" << QStringList { pat };
        // Every sender's phone in the list starts with 30, so an empty result can only come from
        // the minimum length.
        QTest::newRow("phone, two digits: nothing yet") << "phone"
                                                        << "30" << QStringList {};
        // These are the last seven digits of John Smith's 304-555-0100. A number typed without its
        // area code finds nothing.
        QTest::newRow("phone, not from its start") << "phone"
                                                   << "5550100" << QStringList {};
    }
    void senders()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        const Lookup lookup(earlierOrders());
        // The search is run on a Lookup made afresh for the row, from the same fixed orders.
        const QList<Offer> offers
            = box == QLatin1String("name") ? lookup.sendersByName(typed) : lookup.sendersByPhone(typed);
        QCOMPARE(shown(offers), offered);
    }

    // A sender chosen fills the block from its newest order: the phone it gave last.
    void newestOrderGivesTheSender()
    {
        QList<EarlierOrder> orders = earlierOrders();
        // Same name and address as the John Smith already in the list, but with no home phone. The
        // work phone is set afterwards because person() has no parameter for it.
        orders.append(order(25,
            person(QStringLiteral("John Smith"), QStringLiteral("12 Oak St"), QStringLiteral("Charleston"),
                QString())));
        orders.last().sender.workPhone = QStringLiteral("304-555-0777");
        const QList<Offer> offers = Lookup(orders).sendersByName(QStringLiteral("john"));
        // Three orders of John Smith give two offers: days 20 and 24 share a phone and merge,
        // while day 25 has another phone and stands alone.
        QCOMPARE(offers.size(), 2);
        QCOMPARE(offers.at(0).party.workPhone, QStringLiteral("304-555-0777"));
        // With the home phone empty, the shown text falls back to the work phone.
        QCOMPARE(offers.at(0).shown,
            QStringLiteral("John Smith, 12 Oak St, Charleston, 304-555-0777 (6/25/2026)"));
        // The older offer keeps the home phone of its own orders; nothing is mixed between the
        // two.
        QCOMPARE(offers.at(1).party.homePhone, QStringLiteral("304-555-0100"));
        QVERIFY(offers.at(0).party.directions.isEmpty());
    }

    void atMostTen()
    {
        QList<EarlierOrder> orders;
        // Names and addresses all differ, so none of the 25 senders merge and only the limit can
        // shorten the list. Order i is of day i.
        for (int i = 1; i <= 25; ++i)
            orders.append(order(i,
                person(QStringLiteral("Smith %1").arg(i), QStringLiteral("%1 Oak St").arg(i),
                    QStringLiteral("Elkins"), QString())));
        const QList<Offer> offers = Lookup(orders).sendersByName(QStringLiteral("smith"));
        QCOMPARE(offers.size(), 10);
        QCOMPARE(offers.first().party.name, QStringLiteral("Smith 25"));
        // Ten offers counted down from 25 end at 16. A limit applied before sorting would leave
        // the oldest ten, 1 to 10, instead.
        QCOMPARE(offers.last().party.name, QStringLiteral("Smith 16"));
    }

    // Many matches, their names' order unlike their orders' (and two words of each matching):
    // the ten newest, newest first, each once.
    void newestTenOfMany_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("senderName");
        QTest::addColumn<QString>("senderPhone");
        QTest::addColumn<QStringList>("offered");
        // Order k was taken at minute (k * 17) % 60: the newest are k = 7, 14, 39, 3, 46 ...
        QStringList newest;
        // Works out the expected names by going back from the latest minute. 17 and 60 share no
        // factor, so each minute belongs to exactly one k: 7 * 17 = 119 gives minute 59, 14 * 17 =
        // 238 gives 58, and so on in steps of 7, wrapping at 60.
        for (int minute = 59; newest.size() < 10; --minute) {
            for (int k = 0; k < 60; ++k) {
                if ((k * 17) % 60 == minute)
                    newest.append(QStringLiteral("Smith Smithson %1").arg(k));
            }
        }
        // The empty sender name makes the test search senders. "smith" starts both Smith and
        // Smithson in every name, and a sender found through two words must still be offered once.
        QTest::newRow("senders") << "smith"
                                 << ""
                                 << "" << newest;
        // own holds the recipients whose John Doe has the phone 304-555-0000, anyOwn those of
        // every John Doe, both from the newest back. The test's loop builds its orders by the same
        // k % 3 rule; the two must change together.
        QStringList own;
        QStringList anyOwn;
        for (int minute = 59; minute >= 0; --minute) {
            for (int k = 0; k < 60; ++k) {
                if ((k * 17) % 60 == minute) {
                    anyOwn.append(QStringLiteral("Mary Marigold %1").arg(k));
                    if (k % 3 == 0)
                        own.append(QStringLiteral("Mary Marigold %1").arg(k));
                }
            }
        }
        // Twenty recipients belong to this sender, so his own fill all ten places: 21, 42, 3, 24
        // and so on. Newer orders such as 7 and 14 stay out, as their John Doe has another phone.
        QTest::newRow("recipients of the sender by name and phone") << "mar"
                                                                    << "John Doe"
                                                                    << "304-555-0000" << own.mid(0, 10);
        // With no phone on the form the name alone decides, so all 60 recipients count as his and
        // only the date sorts them.
        QTest::newRow("recipients of all senders of that name") << "mar"
                                                                << "John Doe"
                                                                << "" << anyOwn.mid(0, 10);
    }
    void newestTenOfMany()
    {
        QFETCH(QString, typed);
        QFETCH(QString, senderName);
        QFETCH(QString, senderPhone);
        QFETCH(QStringList, offered);
        QList<EarlierOrder> orders;
        // Each k gives two orders to the same recipient, one from its own Smith Smithson and one
        // from a John Doe, 120 orders in all. A recipient must therefore come out once although it
        // was sent to twice.
        for (int k = 0; k < 60; ++k) {
            // Every third is John Doe of 304-555-0000, the others John Does of other phones.
            const Party sender = person(QStringLiteral("Smith Smithson %1").arg(k),
                QStringLiteral("%1 Oak").arg(k), QStringLiteral("Elkins"), QString());
            Party recipient = person(QStringLiteral("Mary Marigold %1").arg(k),
                QStringLiteral("%1 Elm").arg(k), QStringLiteral("Elkins"), QString());
            EarlierOrder o = order(1, sender, recipient);
            // Replaces the 10:00 that order() sets. The minute is the only thing that tells these
            // orders apart in time, and the remainder keeps it between 0 and 59.
            o.taken = QDateTime(QDate(2026, 6, 1), QTime(10, (k * 17) % 60));
            orders.append(o);
            // Pads the last part to four digits: k = 7 gives 304-555-0007, while k = 3 or 6 gives
            // the shared 304-555-0000.
            o.sender = person(QStringLiteral("John Doe"), QStringLiteral("1 Main"), QStringLiteral("Elkins"),
                QStringLiteral("304-555-%1").arg(k % 3 == 0 ? 0 : k, 4, 10, QLatin1Char('0')));
            // A day later than every Smith Smithson order, but at the same minute, so the sequence
            // among the John Does stays the one the table expects.
            o.taken = o.taken.addDays(1);
            orders.append(o);
        }
        const Lookup lookup(orders);
        const QList<Offer> offers = senderName.isEmpty()
            ? lookup.sendersByName(typed)
            : lookup.recipientsByName(typed, senderName, senderPhone, QString());
        // Names are enough here, since each ends in its own k.
        QStringList names;
        for (const Offer& o : offers)
            names.append(o.party.name);
        QCOMPARE(names, offered);
    }

    // The recipients of the sender on the form come first, then everyone else's, each once; a
    // recipient keeps its directions.
    void recipients_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("senderName");
        QTest::addColumn<QString>("senderPhone");
        QTest::addColumn<QStringList>("offered");
        const QString hospital = QStringLiteral(
            "CAMC Memorial Hospital, 3200 MacCorkle Ave, Charleston, 304-388-5432 (6/24/2026)");
        const QString mother = QStringLiteral("Mary Smith, 9 Elm St, Elkins, (304) 636-1234 (6/20/2026)");
        const QString field = QStringLiteral("Mary Smithfield, 2 Vine, Nitro (6/21/2026)");
        // With no sender on the form only the dates count: Mary Smithfield of day 21 before Mary
        // Smith of day 20.
        QTest::newRow("everyone's, newest first") << "mary"
                                                  << ""
                                                  << "" << QStringList { field, mother };
        // John Smith sent to Mary Smith, so she moves ahead of the newer order to Mary Smithfield,
        // which came from another sender.
        QTest::newRow("the sender's own first") << "mary"
                                                << "John Smith"
                                                << "" << QStringList { mother, field };
        // The phone is typed with blanks and stored with hyphens; it is the digits that must
        // agree.
        QTest::newRow("the sender by name and phone") << "mary"
                                                      << "John Smith"
                                                      << "304 555 0100" << QStringList { mother, field };
        // No order has this name together with this phone, so nobody's recipients are put first
        // and the date order returns.
        QTest::newRow("a sender of that name with another phone is another sender")
            << "mary"
            << "John Smith"
            << "304-555-9999" << QStringList { field, mother };
        // John Smith's order to the hospital is newer, of day 24, yet the offer is dated 6/23: the
        // order of the sender on the form wins over a newer one, and the hospital is not listed a
        // second time.
        QTest::newRow("a later word of a place, from the sender's own order")
            << "memo"
            << "Ren\u00e9e Dubois"
            << "" << QStringList { QString(hospital).replace("6/24", "6/23") };
        QTest::newRow("a place, from its newest order") << "memo"
                                                        << ""
                                                        << "" << QStringList { hospital };
        QTest::newRow("one character: nothing yet") << "m"
                                                    << ""
                                                    << "" << QStringList {};
    }
    void recipients()
    {
        QFETCH(QString, typed);
        QFETCH(QString, senderName);
        QFETCH(QString, senderPhone);
        QFETCH(QStringList, offered);
        const QList<Offer> offers
            = Lookup(earlierOrders()).recipientsByName(typed, senderName, senderPhone, QString());
        QCOMPARE(shown(offers), offered);
        // Looks at the directions only where Mary Smith leads the list. The test for an empty list
        // must come first, as first() may not be called on one.
        if (!offers.isEmpty() && offers.first().party.name == QLatin1String("Mary Smith"))
            QCOMPARE(offers.first().party.directions, QStringLiteral("Blue door"));
    }
};

// Runs on a QCoreApplication, so this test needs no display; nothing it uses may create a widget.
QTEST_GUILESS_MAIN(TestEarlierParties)
#include "tst_earlierparties.moc"
