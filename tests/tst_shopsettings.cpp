/*
 * Checks the settings file, the fee for a ZIP and the order's total against real files in a
 * temporary folder that is new for each test and data row. Reads and saves go through Folder
 * handles opened afresh, so what one counter learns of another comes from the file and not from
 * shared memory. A save takes the reading it was based on, and that reading decides whether the
 * file may be replaced. The table-driven tests pair a function ending in _data with the test of
 * the same name, and their column names and types must match the QFETCH lines. Amounts are whole
 * cents and rates whole millionths, so the expected values are exact.
 */
#include "modules/orderssession.h"
#include "modules/shopsettings.h"
#include "modules/totals.h"
#include "orderfixtures.h"
#include "platform/core/folder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// The shop's settings file in the orders folder, the fee proposed for a ZIP, and the order's total
// at the shop's rate, without a window. Two Folder handles on one folder stand for two counters.
class TestShopSettings final : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;

    // Opens a new handle at each call, so two calls in one statement already act as two counters.
    // m_dir must hold a folder by then, which init sees to.
    platform::Folder counter() const { return platform::Folder::open(QFile::encodeName(m_dir->path())); }
    QString settingsPath() const { return m_dir->filePath(shopsettings::fileName()); }
    // Writes past the shopsettings code so that a test can plant content save would not produce.
    // Opening with WriteOnly truncates, so an earlier file is replaced whole. False means the open
    // failed or the write came up short.
    bool writeSettingsFile(const QByteArray& bytes) const
    {
        QFile file(settingsPath());
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Every field is given a value so that a write and read back would show one that got lost. The
    // tests of the file and of the fees both rely on these numbers.
    static shopsettings::Settings sample()
    {
        shopsettings::Settings s;
        s.name = QStringLiteral("Fleur de Lis Flowers");
        s.address = QStringLiteral("12 Main Street, Huntington");
        s.phone = QStringLiteral("304-555-0100");
        // Millionths: 72500 is 0.0725, or 7.25 %.
        s.rate = 72500;
        // The two tax flags differ on purpose: if saving or reading swapped them, the comparison
        // with sample() would fail.
        s.taxDelivery = false;
        s.taxWire = true;
        // The three keys are prefixes of one another, 257, 2570 and 25701, and do not stand in
        // order of length, so a lookup that took the first match would give the wrong fee for
        // 25701.
        s.fees = { { QStringLiteral("257"), 1000 }, { QStringLiteral("25701"), 750 },
            { QStringLiteral("2570"), 900 } };
        s.outOfArea = 1500;
        s.cardLastFourOnly = true;
        return s;
    }

    // An order with items at these prices and nothing else to add up.
    static OrderSnapshot orderOf(const QStringList& prices)
    {
        // Starts from a complete fixture order and then empties whatever would enter the sum, so
        // the total depends only on what the test sets afterwards.
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Printed);
        o.List1.clear();
        for (qsizetype i = 0; i < prices.size(); ++i)
            o.List1.append(QStringLiteral("Item %1").arg(i + 1));
        // List1 and List2 run in parallel, a name and its price at the same index; the loop above
        // makes as many names as there are prices.
        o.List2 = prices;
        o.chkADDDiscountValue = 0;
        o.chkADDtaxfreeValue = 0;
        o.txtADDDiscount.clear();
        o.txtADDdeliverycharge.clear();
        o.txtADDRelaycharge.clear();
        o.txtADDTotal.clear();
        return o;
    }

private slots:
    void init()
    {
        // Qt Test calls init before each test function and each data row. emplace destroys the
        // previous folder with its files before making the new one, so no settings file carries
        // over.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    void writtenSettingsReadBackAtAnotherCounter()
    {
        // No file exists yet, so the third argument is a reading in the Missing state, and the
        // save based on it creates the file.
        const shopsettings::SaveOutcome saved
            = shopsettings::save(counter(), sample(), shopsettings::read(counter()));
        QCOMPARE(saved.outcome, shopsettings::SaveOutcome::Saved);
        const shopsettings::Reading other = shopsettings::read(counter());
        QCOMPARE(other.state, shopsettings::Reading::Read);
        QVERIFY(other.settings == sample());
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The bytes are checked as well as the values, because reading back alone would not notice
        // a format that changed on both sides. The rate is stored as a fraction, 72500 as 0.0725,
        // fees with two decimals, 750 as 7.50, and lines end in CRLF.
        QVERIFY(bytes.contains("Rate=0.0725\r\n"));
        QVERIFY(bytes.contains("25701=7.50\r\n"));
        QVERIFY(bytes.contains("OutOfArea=15.00\r\n"));
        QVERIFY(bytes.contains("[Orders]\r\nCardNumbers=last four\r\n"));
        // The defaults are written as they are, and read back as the defaults.
        const shopsettings::Settings defaults;
        // The reading called other still matches the file, since nothing was saved after it, so it
        // is a valid base for this second save.
        QCOMPARE(shopsettings::save(counter(), defaults, other).outcome, shopsettings::SaveOutcome::Saved);
        QVERIFY(shopsettings::read(counter()).settings == defaults);
    }

    // Two counters open the settings; the second saves first. The first's save writes nothing and
    // gives the second's settings; saved again over what it now read, it goes through.
    void aChangeMeanwhileIsNeverOverwritten()
    {
        // Both readings must be taken before either save: they record the same state, with no file
        // there, and the first one turns stale once the second counter saves.
        const shopsettings::Reading first = shopsettings::read(counter());
        const shopsettings::Reading second = shopsettings::read(counter());
        shopsettings::Settings theirs = sample();
        theirs.rate = 70000;
        QCOMPARE(shopsettings::save(counter(), theirs, second).outcome, shopsettings::SaveOutcome::Saved);

        shopsettings::Settings mine = sample();
        mine.phone = QStringLiteral("304-555-0199");
        // The base reading says the file was missing, but theirs is there now, so the save is
        // refused. The outcome carries the current reading in now, which the caller can show and
        // use as its next base.
        const shopsettings::SaveOutcome refused = shopsettings::save(counter(), mine, first);
        QCOMPARE(refused.outcome, shopsettings::SaveOutcome::ChangedMeanwhile);
        QVERIFY(refused.now.settings == theirs);
        QVERIFY(shopsettings::read(counter()).settings == theirs);

        // Passing refused.now, with no further read, shows that the reading handed back by a
        // refusal is enough to save again.
        QCOMPARE(shopsettings::save(counter(), mine, refused.now).outcome, shopsettings::SaveOutcome::Saved);
        QVERIFY(shopsettings::read(counter()).settings == mine);
    }

    void missingOrBrokenFileMeansTheDefaults_data()
    {
        // A row without bytes stands for no file at all; the test then expects Missing, and for
        // the other rows Unreadable with the reason given.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no file") << QByteArray() << QString();
        // The rate is a fraction, so 6 typed for six percent is refused and not taken as 600 %.
        QTest::newRow("a rate of 6") << QByteArray("[Tax]\r\nRate=6\r\n")
                                     << "line 2: the tax rate \"6\" is not a rate";
        // 0.0000001 is a tenth of a millionth, finer than the whole millionths a rate is kept in.
        // It is refused and not rounded to 0.
        QTest::newRow("a rate past millionths") << QByteArray("[Tax]\r\nRate=0.0000001\r\n")
                                                << "line 2: the tax rate \"0.0000001\" is not a rate";
        QTest::newRow("a fee that is no amount") << QByteArray("[Delivery fees by ZIP]\n25701=$7\n")
                                                 << "line 2: \"25701=$7\" is not a ZIP and its fee";
        QTest::newRow("a line without =")
            << QByteArray("[Shop]\nFleur de Lis\n") << "line 2: no \"=\" in \"Fleur de Lis\"";
        QTest::newRow("card numbers kept neither way")
            << QByteArray("[Orders]\nCardNumbers=some\n")
            << "line 2: \"some\" is neither \"whole until charged\" nor \"last four\"";
        QTest::newRow("not text") << QByteArray("[Shop]\nName=\xff\xfe\n") << "line 1: the file is not text";
    }

    void missingOrBrokenFileMeansTheDefaults()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        if (!bytes.isEmpty())
            QVERIFY(writeSettingsFile(bytes));
        const shopsettings::Reading r = shopsettings::read(counter());
        QCOMPARE(
            r.state, bytes.isEmpty() ? shopsettings::Reading::Missing : shopsettings::Reading::Unreadable);
        QCOMPARE(r.reason, reason);
        // A broken file gives the defaults entire, not the part that could be read before the bad
        // line.
        QVERIFY(r.settings == shopsettings::Settings());
        // The dialog's save replaces the broken file it read, and only that.
        QCOMPARE(shopsettings::save(counter(), sample(), r).outcome, shopsettings::SaveOutcome::Saved);
        QVERIFY(shopsettings::read(counter()).settings == sample());
    }

    void aLinkAtTheNameIsNeitherReadNorFollowed()
    {
        // The link's target is an existing empty file, so anything written through the link would
        // show in its size.
        const QString target = m_dir->filePath(QStringLiteral("elsewhere.ini"));
        QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        QVERIFY(
            ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(settingsPath()).constData())
            == 0);
        const shopsettings::Reading r = shopsettings::read(counter());
        QCOMPARE(r.state, shopsettings::Reading::Unreadable);
        // Even a save based on the reading just taken fails here, unlike the broken file above,
        // which a save may replace. The target's size of 0 afterwards shows nothing was written
        // through the link.
        QCOMPARE(shopsettings::save(counter(), sample(), r).outcome, shopsettings::SaveOutcome::Failed);
        QCOMPARE(QFile(target).size(), 0);
    }

    // The session reads the settings again at each ask and says when they changed: the first
    // reading, another counter's save, a broken file, another orders folder; never a reading
    // like the one before, so that the defaults are said once.
    void theSessionSaysWhenTheSettingsChange()
    {
        // The session has its own handle, while the saves below go through others, so it can learn
        // of them only by reading the file again.
        OrdersSession session(counter());
        QSignalSpy changed(&session, &OrdersSession::shopSettingsChanged);
        QCOMPARE(session.shopSettings().state, shopsettings::Reading::Missing);
        // The same Missing state a second time: two asks, one signal.
        QCOMPARE(session.shopSettings().state, shopsettings::Reading::Missing);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(shopsettings::save(counter(), sample(), shopsettings::read(counter())).outcome,
            shopsettings::SaveOutcome::Saved);
        QVERIFY(session.shopSettings().settings == sample());
        // Asked again with the file unchanged, which must not add to the count, so it stands at 2
        // for the two changes so far.
        session.shopSettings();
        QCOMPARE(changed.size(), 2);
        QVERIFY(writeSettingsFile("[Tax]\nRate=six\n"));
        QCOMPARE(session.shopSettings().state, shopsettings::Reading::Unreadable);
        QCOMPARE(changed.size(), 3);

        QTemporaryDir other;
        // No ask follows setFolder, so the fourth signal comes from the change of folder itself,
        // and lastShopSettings already holds the reading of the new, empty one. A broken file and
        // a missing one both give default settings, yet going from one to the other still counts
        // as a change.
        session.setFolder(platform::Folder::open(QFile::encodeName(other.path())));
        QCOMPARE(changed.size(), 4);
        QCOMPARE(session.lastShopSettings().state, shopsettings::Reading::Missing);
    }

    void feeForZip_data()
    {
        // In the cents column -1 means that no fee is proposed; outOfArea is compared only where
        // there is one.
        QTest::addColumn<QString>("zip");
        QTest::addColumn<bool>("outOfAreaSet");
        QTest::addColumn<int>("cents");
        QTest::addColumn<bool>("outOfArea");
        QTest::newRow("the whole ZIP before its prefixes") << "25701" << true << 750 << false;
        // 25703 starts with both 257 and 2570; the longer prefix wins, so the fee is 900 and not
        // 1000.
        QTest::newRow("the longest prefix that matches") << "25703" << true << 900 << false;
        QTest::newRow("a short prefix") << "25799" << true << 1000 << false;
        // The blanks are trimmed and the four digits after the dash do not count, so this finds
        // the fee for 25701.
        QTest::newRow("ZIP+4 and blanks") << " 25701-1234 " << true << 750 << false;
        QTest::newRow("out of area") << "90210" << true << 1500 << true;
        // With no prefix matching and no out-of-area fee set, nothing is proposed, which is
        // different from proposing a fee of 0.
        QTest::newRow("out of area without its fee") << "90210" << false << -1 << false;
        QTest::newRow("no ZIP") << "  " << true << -1 << false;
    }

    void feeForZip()
    {
        QFETCH(QString, zip);
        QFETCH(bool, outOfAreaSet);
        QFETCH(int, cents);
        QFETCH(bool, outOfArea);
        shopsettings::Settings s = sample();
        if (!outOfAreaSet)
            s.outOfArea.reset();
        const std::optional<shopsettings::Proposal> fee = shopsettings::feeForZip(s, zip);
        QCOMPARE(fee.has_value(), cents >= 0);
        if (fee) {
            QCOMPARE(fee->cents, qint64(cents));
            QCOMPARE(fee->outOfArea, outOfArea);
        }
    }

    void recalculate_data()
    {
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("delivery");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<bool>("taxFree");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("taxCharges");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("taxLabel");
        // These add up to 62.65, the items figure in the rows that use them. At 0.06 the tax is
        // 3.759, rounded to 3.76, which gives 66.41.
        const QStringList roses { "45.00", "12.50", "5.15" };
        // A discount only counts while its box is ticked: "-" is a box not ticked.
        QTest::newRow("items only") << roses << "-"
                                    << ""
                                    << "" << false << "0.06" << true << "66.41"
                                    << "Total 66.41 = 62.65 items + 3.76 tax at 6 %"
                                    << ".06 TAX";
        QTest::newRow("items and delivery") << roses << "-"
                                            << "2.50"
                                            << "" << false << "0.06" << true << "69.06"
                                            << "Total 69.06 = 62.65 items + 2.50 delivery + 3.91 tax at 6 %"
                                            << ".06 TAX";
        // The discount comes off before tax and both charges are taxed: 62.65 - 5.00 + 2.50 + 4.75
        // is 64.90, the tax on it 3.894, rounded to 3.89. The wire charge also shows that blanks
        // around a number are accepted.
        QTest::newRow("a discount, a delivery and a wire charge")
            << roses << "5"
            << "2.50"
            << " 4.75 " << false << "0.06" << true << "68.79"
            << "Total 68.79 = 62.65 items - 5.00 discount + 2.50 delivery + 4.75 wire + 3.89 tax at 6 %"
            << ".06 TAX";
        QTest::newRow("a discount typed but not ticked") << roses << "-5"
                                                         << ""
                                                         << "" << false << "0.06" << true << "66.41"
                                                         << "Total 66.41 = 62.65 items + 3.76 tax at 6 %"
                                                         << ".06 TAX";
        QTest::newRow("tax free") << roses << "-"
                                  << "2.50"
                                  << "" << true << "0.06" << true << "65.15"
                                  << "Total 65.15 = 62.65 items + 2.50 delivery, no tax"
                                  << "NO TAX";
        // 65.15 at 0.0725 is 4.723375, rounded once at the end to 4.72.
        QTest::newRow("a rate of 0.0725") << roses << "-"
                                          << "2.50"
                                          << "" << false << "0.0725" << true << "69.87"
                                          << "Total 69.87 = 62.65 items + 2.50 delivery + 4.72 tax at 7.25 %"
                                          << ".0725 TAX";
        // Only the items are taxed, 3.76 on 62.65. Taxing the charges too would give 4.19 on
        // 69.90.
        QTest::newRow("charges not taxed")
            << roses << "-"
            << "2.50"
            << "4.75" << false << "0.06" << false << "73.66"
            << "Total 73.66 = 62.65 items + 2.50 delivery + 4.75 wire + 3.76 tax "
               "at 6 %"
            << ".06 TAX";
        // 0.06 x 0.75 is 4.5 cents, 0.06 x 0.25 is 1.5 cents: both rounded up, away from zero.
        QTest::newRow("half a cent of tax") << QStringList { "0.75" } << "-"
                                            << ""
                                            << "" << false << "0.06" << true << "0.80"
                                            << "Total 0.80 = 0.75 items + 0.05 tax at 6 %"
                                            << ".06 TAX";
        QTest::newRow("half a cent again") << QStringList { "0.25" } << "-"
                                           << ""
                                           << "" << false << "0.06" << true << "0.27"
                                           << "Total 0.27 = 0.25 items + 0.02 tax at 6 %"
                                           << ".06 TAX";
        // Cents exactly: 0.1 + 0.2 + 0.7 is 1.00, whatever the binary fractions make of it.
        QTest::newRow("prices that are binary fractions") << QStringList { "0.1", "0.2", "0.7" } << "-"
                                                          << ""
                                                          << "" << true << "0.06" << true << "1.00"
                                                          << "Total 1.00 = 1.00 items, no tax"
                                                          << "NO TAX";
        // Prices are read leniently, up to the first character that does not fit: 12.50, then 0
        // for a text starting with a dollar sign, then 1 for 1,200, together 13.50. The delivery,
        // wire and discount boxes refuse such text instead.
        QTest::newRow("prices read by their leading number")
            << QStringList { "12.50 each", "$5", "1,200" } << "-"
            << ""
            << "" << true << "0.06" << true << "13.50"
            << "Total 13.50 = 13.50 items, no tax"
            << "NO TAX";
        // The taxable sum is -15.00, but the tax stops at 0.00 and does not become -0.90. The
        // total itself may be negative.
        QTest::newRow("a discount larger than the items: no tax")
            << QStringList { "10" } << "25"
            << ""
            << "" << false << "0.06" << true << "-15.00"
            << "Total -15.00 = 10.00 items - 25.00 discount + 0.00 tax at 6 %"
            << ".06 TAX";
        QTest::newRow("an empty list") << QStringList() << "-"
                                       << "7.50"
                                       << "" << false << "0.06" << false << "7.50"
                                       << "Total 7.50 = 0.00 items + 7.50 delivery + 0.00 tax at 6 %"
                                       << ".06 TAX";
    }

    void recalculate()
    {
        QFETCH(QStringList, prices);
        QFETCH(QString, discount);
        QFETCH(QString, delivery);
        QFETCH(QString, wire);
        QFETCH(bool, taxFree);
        QFETCH(QString, rate);
        QFETCH(bool, taxCharges);
        QFETCH(QString, total);
        QFETCH(QString, status);
        QFETCH(QString, taxLabel);
        OrderSnapshot o = orderOf(prices);
        // The leading minus is a code of this table, not a negative discount: "-" leaves the box
        // unticked and empty, "-5" puts 5 in it unticked, and "5" ticks it.
        if (discount != QLatin1String("-")) {
            o.chkADDDiscountValue = discount.startsWith(QLatin1Char('-')) ? 0 : 1;
            o.txtADDDiscount = discount.startsWith(QLatin1Char('-')) ? discount.mid(1) : discount;
        }
        o.txtADDdeliverycharge = delivery;
        o.txtADDRelaycharge = wire;
        o.chkADDtaxfreeValue = taxFree ? 1 : 0;
        shopsettings::Settings shop;
        // value() throws if the text is not a rate, so the rate column must hold text that
        // readRate accepts.
        shop.rate = shopsettings::readRate(rate).value();
        // One column sets both flags, so these rows tax delivery and wire alike.
        shop.taxDelivery = shop.taxWire = taxCharges;
        const totals::Result r = totals::Recalculate(o, shop);
        // A result carries either a problem or a total. QVERIFY leaves the function when it fails,
        // so total is not dereferenced below without a value.
        QVERIFY(!r.problem);
        QCOMPARE(r.total->totalText, total);
        QCOMPARE(r.total->statusLine, status);
        QCOMPARE(r.total->taxCaption, taxLabel);
    }

    void aBoxThatIsNotANumber_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("the delivery charge in dollars") << "txtADDdeliverycharge"
                                                        << "$12"
                                                        << "The delivery charge \"$12\" is not a number.";
        // A comma is neither taken as a decimal point nor as the end of the number; reading 2,50
        // as 2 would undercharge without a word.
        QTest::newRow("a comma for the point") << "txtADDdeliverycharge"
                                               << "2,50"
                                               << "The delivery charge \"2,50\" is not a number.";
        QTest::newRow("a word for the wire charge") << "txtADDRelaycharge"
                                                    << "N/A"
                                                    << "The wire charge \"N/A\" is not a number.";
        // Blanks alone are refused, whereas an empty charge box counts as no charge, as the rows
        // of recalculate show.
        QTest::newRow("blanks only") << "txtADDRelaycharge"
                                     << "  "
                                     << "The wire charge \"  \" is not a number.";
        QTest::newRow("a discount ticked") << "txtADDDiscount"
                                           << "10%"
                                           << "The discount \"10%\" is not a number.";
    }

    void aBoxThatIsNotANumber()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        OrderSnapshot o = orderOf({ "45.00" });
        // A valid delivery charge stands in the order unless the row replaces it, so the box under
        // test is the only one that can cause the problem.
        o.txtADDdeliverycharge = QStringLiteral("2.50");
        if (box == QLatin1String("txtADDDiscount")) {
            // The box has to be ticked, since a discount that is not ticked stays out of the sum.
            o.chkADDDiscountValue = 1;
            o.txtADDDiscount = text;
        } else if (box == QLatin1String("txtADDdeliverycharge")) {
            o.txtADDdeliverycharge = text;
        } else {
            o.txtADDRelaycharge = text;
        }
        const totals::Result r = totals::Recalculate(o, shopsettings::Settings());
        QVERIFY(!r.total);
        QVERIFY(r.problem);
        QCOMPARE(r.problem->text, message);
        QCOMPARE(r.problem->style, int(platform::vbInformation));
        QCOMPARE(r.problem->title, QStringLiteral("PLX Stemledger"));
        // The problem names the box it is about by its control name, the same string the row uses
        // to choose the box.
        QCOMPARE(r.problem->focus, box);
    }

    void amountsAndRatesAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("two places") << "2.50" << qint64(250);
        QTest::newRow("a whole number, negative") << "-5" << qint64(-500);
        QTest::newRow("no whole part") << ".25" << qint64(25);
        // In binary, 1.005 is slightly below its decimal value, and times 100 it would round to
        // 100. The expected 101 needs the decimal digits themselves to be rounded.
        QTest::newRow("half a cent, away from zero") << "1.005" << qint64(101);
        QTest::newRow("half a cent below zero") << "-1.005" << qint64(-101);
        QTest::newRow("blanks around") << " 7.5 " << qint64(750);
        // From here on -1 stands for text that is refused, as value_or(-1) puts it. A row for
        // -0.01 could not be told from a refusal, so it does not belong in this table.
        QTest::newRow("a sign alone") << "-" << qint64(-1);
        QTest::newRow("a point alone") << "." << qint64(-1);
        // Large amounts are refused and not cut down to a limit; this row shows one value beyond
        // the limit, not where the limit lies.
        QTest::newRow("a hundred million") << "100000000" << qint64(-1);
    }

    void amountsAndRatesAsText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        const std::optional<qint64> read = shopsettings::readCents(text);
        QCOMPARE(read.value_or(-1), cents);
        // These three checks do not depend on the row. The file's form of a rate keeps the zero
        // before the point, 0.06, while the caption drops it, .06; a rate of 0 keeps its only
        // digit.
        QCOMPARE(shopsettings::rateText(shopsettings::DefaultRate), QStringLiteral("0.06"));
        QCOMPARE(totals::taxCaption(shopsettings::DefaultRate), QStringLiteral(".06 TAX"));
        QCOMPARE(totals::taxCaption(0), QStringLiteral("0 TAX"));
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// below is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestShopSettings)
#include "tst_shopsettings.moc"
