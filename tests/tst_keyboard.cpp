// The order form by keyboard alone: the arrow keys in the occasions choose the occasion they move
// to; every button of a window has a mnemonic of its own, none shared within the window (the menu
// bar's included); the File menu takes its items, mnemonics and shortcuts from one table.
#include "forms/filemenu.h"
#include "forms/formrefs.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QMenuBar>
#include <QRadioButton>
#include <QtTest>

using testsupport::ui;

namespace {

// The letter after the single "&" of a text, lower case; none when it has no mnemonic.
QChar mnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toLower();
        ++i;
    }
    return QChar();
}

// The mnemonics of a window: its buttons' and its menu bar's own items'; by letter, what has it.
QMultiMap<QChar, QString> mnemonicsOf(QWidget* window, QStringList& withoutOne)
{
    QMultiMap<QChar, QString> out;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QChar m = mnemonicOf(button->text());
        if (!m.isNull())
            out.insert(m, button->objectName());
        else if (qobject_cast<QPushButton*>(button))
            withoutOne.append(button->objectName());
    }
    if (auto* bar = window->findChild<QMenuBar*>()) {
        for (QAction* a : bar->actions()) {
            const QChar m = mnemonicOf(a->text());
            if (!m.isNull())
                out.insert(m, a->objectName().isEmpty() ? a->text() : a->objectName());
            else if (!a->isSeparator())
                withoutOne.append(a->text());
        }
    }
    return out;
}

QStringList shared(const QMultiMap<QChar, QString>& mnemonics)
{
    QStringList out;
    for (const QChar m : mnemonics.uniqueKeys()) {
        if (mnemonics.count(m) > 1)
            out.append(QStringLiteral("%1: %2").arg(m).arg(mnemonics.values(m).join(QStringLiteral(", "))));
    }
    return out;
}

} // namespace

class TestKeyboard final : public QObject
{
    Q_OBJECT

private slots:
    void init() { testsupport::install(); }
    void cleanup() { testsupport::closeAllWindows(); }

    void arrowKeysChooseTheOccasion_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Up") << int(Qt::Key_Up);
        QTest::newRow("Right") << int(Qt::Key_Right);
        QTest::newRow("Left") << int(Qt::Key_Left);
    }

    // From every occasion, none chosen yet (as after start-up and "Reset form"), an arrow key
    // chooses the occasion it moves to, and that is the order's occasion; "Other" shows its
    // description box as a click does.
    void arrowKeysChooseTheOccasion()
    {
        QFETCH(int, key);
        const QStringList options { "OptCAR1", "OptCAR2", "OptCAR3", "OptCAR4", "OptCAR5", "OptCAR6",
            "OptCAR7", "OptCAR8", "OptCAR9" };
        int moves = 0;
        for (const QString& from : options) {
            forms::frmmain* f = testsupport::freshOrderForm();
            QVERIFY(f);
            auto* start = f->findChild<QRadioButton*>(from);
            start->setFocus(Qt::TabFocusReason);
            QVERIFY(!start->isChecked());
            QTest::keyClick(start, Qt::Key(key));
            auto* reached = qobject_cast<QRadioButton*>(QApplication::focusWidget());
            if (!reached || reached == start || !options.contains(reached->objectName()))
                continue;
            ++moves;
            QVERIFY2(reached->isChecked(), qPrintable(from + QStringLiteral(" to ") + reached->objectName()));
            QCOMPARE(f->takeSnapshot().occasion, reached->objectName());
            QCOMPARE(ui(f)->txtCAROther->isVisible(), reached == ui(f)->OptCAR9);
            testsupport::closeAllWindows();
        }
        QVERIFY2(moves > 0, "no arrow key moved between the occasions");
    }

    // Each window's buttons have mnemonics, none shared within the window or with its menu bar:
    // the order form, the preview, the Deliveries window.
    void mnemonicsOfTheirOwn()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QStringList withoutOne;
        const QMultiMap<QChar, QString> form = mnemonicsOf(f, withoutOne);
        QCOMPARE(shared(form), QStringList());
        QCOMPARE(withoutOne, QStringList());
        QVERIFY(form.contains(QLatin1Char('f')));
        QVERIFY(form.contains(QLatin1Char('o')));

        forms::frmPicture* p = printsupport::openPreview(f);
        QVERIFY(p);
        const QMultiMap<QChar, QString> preview = mnemonicsOf(p, withoutOne);
        QCOMPARE(shared(preview), QStringList());
        QCOMPARE(withoutOne, QStringList());

        ui(f)->mnuDeliveries->trigger();
        QVERIFY(frmDeliveries.peek());
        const QMultiMap<QChar, QString> deliveries = mnemonicsOf(frmDeliveries.peek(), withoutOne);
        QCOMPARE(shared(deliveries), QStringList());
        QCOMPARE(withoutOne, QStringList());
    }

    // The File menu's table: every item with a mnemonic, none shared and none the "F" of "File";
    // the menu holds the items whose commands exist, in the table's order, with its texts and
    // shortcuts. Alt+F then the letter runs the item.
    void fileMenuIsOneTable()
    {
        QMultiMap<QChar, QString> mnemonics;
        for (const forms::FileMenuItem& item : forms::fileMenuItems()) {
            if (!item.action)
                continue;
            const QChar m = mnemonicOf(QString::fromUtf8(item.text));
            QVERIFY2(!m.isNull(), item.text);
            mnemonics.insert(m, QString::fromUtf8(item.text));
        }
        QCOMPARE(shared(mnemonics), QStringList());
        QVERIFY(!mnemonics.contains(QLatin1Char('f')));

        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QStringList menu, expected;
        for (QAction* a : ui(f)->mnuFile->actions()) {
            if (!a->isSeparator())
                menu.append(a->text() + QLatin1Char('\t') + a->shortcut().toString());
        }
        for (const forms::FileMenuItem& item : forms::fileMenuItems()) {
            if (item.action && f->findChild<QAction*>(QLatin1String(item.action)))
                expected.append(
                    QString::fromUtf8(item.text) + QLatin1Char('\t') + QString::fromLatin1(item.shortcut));
        }
        QCOMPARE(menu, expected);
        QVERIFY(menu.contains(QStringLiteral("Orders fo&lder...\t")));
        QVERIFY(menu.contains(QStringLiteral("&Quit\tCtrl+Q")));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
