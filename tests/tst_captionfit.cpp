#include "forms/formrefs.h"
#include "forms/frmpicture.h"
#include "support/clerk.h"
#include "support/printsupport.h"
#include "support/testsupport.h"
#include "support/textroom.h"

#include <QAbstractItemView>
#include <QMenuBar>
#include <QtTest>

#include <utility>

using testsupport::ui;

// Every text of the order form and the preview window is whole: each caption, option, check box
// and button, the widest date and time the clock boxes are given, and the combo boxes' texts and
// entries, measured with the control's own font metrics inside its content rectangle. Where the
// form's places make two controls overlap, neither hides the other's text. CTest runs this at Qt's
// scale factors 1, 1.5 and 2.
class TestCaptionFit final : public QObject
{
    Q_OBJECT

    // Two-digit month, day and hour: the widest date and time of the US formats.
    static QDateTime widestClock() { return QDateTime(QDate(2026, 12, 28), QTime(12, 58, 58)); }

    // Controls whose places overlap on the form, each pair within one frame.
    static QList<std::pair<QString, QString>> knownOverlaps()
    {
        return {
            { "txtSENZip", "lblZip" },
            { "txtPAYexpdate", "lblPAYexpdate" },
            { "txtPAYexpdate", "lblPAYFloristName" },
            { "txtPAYFloristName", "lblPAYFloristNumber" },
            { "txtPAYFloristCity", "lblPAYFloristCity" },
            { "txtPAYFloristPH", "lblPAYFloristPH" },
            { "txtPAYPersonSpoke", "lblPAYPersonspoke" },
            { "txtPAYFloristNumber", "lblPAYPersonspoke" },
            { "lblPAYFloristNumber", "lblPAYPersonspoke" },
            { "txtORDItem", "lblORDItem" },
            { "txtORDPrice", "lblORDPrice" },
            { "lblORDDescription", "List1" },
            { "List1", "List2" },
            { "txtDELSpecial", "lblDELSpecial" },
            { "txtDELDirections", "lblDELDirections" },
        };
    }

    // Where a control drawn over another covers it: a transparent label only with its letters.
    static QRect cover(const QWidget* w)
    {
        auto* label = qobject_cast<const QLabel*>(w);
        const bool transparent
            = label && !label->autoFillBackground() && label->frameShape() == QFrame::NoFrame;
        return (transparent ? textroom::inkRect(w) : w->rect()).translated(w->pos());
    }

    static bool hides(const QWidget* over, const QWidget* under)
    {
        const QObjectList& stack = under->parentWidget()->children();
        if (stack.indexOf(over) < stack.indexOf(under))
            return false;
        return cover(over).intersects(textroom::inkRect(under).translated(under->pos()));
    }

private slots:
    void initTestCase()
    {
        // A run at another scale factor counts only if it runs at that factor.
        QCOMPARE(qApp->devicePixelRatio(),
            qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    }

    void init()
    {
        QVERIFY(m_fixture.start());
        testsupport::setNow(widestClock());
    }
    void cleanup() { m_fixture.finish(); }

    void textFits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        testsupport::install(widestClock());
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        const auto add = [](const QWidget* w, const QString& text) {
            QTest::addRow("%s \"%s\"", qPrintable(w->objectName()), qPrintable(text))
                << w->objectName() << text;
        };
        for (const QLabel* label : f->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                add(label, label->text());
        }
        for (const QAbstractButton* button : f->findChildren<QAbstractButton*>())
            add(button, button->text());
        for (const QGroupBox* frame : f->findChildren<QGroupBox*>()) {
            if (!frame->title().isEmpty())
                add(frame, frame->title());
        }
        // The texts the program writes: the clock's and the states in the boxes, the tax notes.
        for (const QLineEdit* box : { ui(f)->txtSENDate, ui(f)->txtSENTime, ui(f)->txtDELDTime,
                 ui(f)->txtDELDDate, ui(f)->txtSENState, ui(f)->txtDELState })
            add(box, box->text());
        add(ui(f)->lblADDTaxresult, QStringLiteral(".06 TAX"));
        add(ui(f)->lblADDTaxresult, QStringLiteral("NO TAX"));
        for (const QComboBox* combo : { ui(f)->cmbcontacttype, ui(f)->cmbPAYWire }) {
            add(combo, combo->currentText());
            for (int i = 0; i < combo->count(); ++i)
                add(combo, combo->itemText(i));
        }
        testsupport::closeAllWindows();
    }

    void textFits()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QWidget* w = f->findChild<QWidget*>(name);
        QVERIFY(w);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            w = combo->lineEdit();
        w->ensurePolished();
        QCOMPARE(textroom::misfit(w, text), QString());
    }

    // No command of the preview's menu bar is cut or pushed into the bar's overflow menu.
    void previewCommandsShowWhole()
    {
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        QMenuBar* bar = p->menuBar();
        QVERIFY(!bar->actions().isEmpty());
        for (QAction* command : bar->actions()) {
            const QRect place = bar->actionGeometry(command);
            QVERIFY2(bar->rect().contains(place), qPrintable(command->text()));
            QVERIFY2(place.width() >= bar->fontMetrics().horizontalAdvance(command->text()),
                qPrintable(command->text()));
        }
    }

    // Every pair of controls that overlap is one the form's places make, listed above.
    void overlapsAreKnown()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        const QList<std::pair<QString, QString>> known = knownOverlaps();
        for (QWidget* parent : { static_cast<QWidget*>(f), static_cast<QWidget*>(ui(f)->frmSEN),
                 static_cast<QWidget*>(ui(f)->frmPAY), static_cast<QWidget*>(ui(f)->frmORD),
                 static_cast<QWidget*>(ui(f)->frmCAR), static_cast<QWidget*>(ui(f)->frmDEL),
                 static_cast<QWidget*>(ui(f)->frmFilters), static_cast<QWidget*>(ui(f)->frmADD) }) {
            const auto controls = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (int i = 0; i < controls.size(); ++i) {
                for (int j = i + 1; j < controls.size(); ++j) {
                    if (!controls[i]->geometry().intersects(controls[j]->geometry()))
                        continue;
                    const QString a = controls[i]->objectName();
                    const QString b = controls[j]->objectName();
                    QVERIFY2(known.contains({ a, b }) || known.contains({ b, a }),
                        qPrintable(QStringLiteral("%1 and %2 overlap").arg(a, b)));
                }
            }
        }
    }

    void overlapHidesNoText_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        for (const auto& [a, b] : knownOverlaps())
            QTest::addRow("%s and %s", qPrintable(a), qPrintable(b)) << a << b;
    }

    void overlapHidesNoText()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        const QWidget* a = f->findChild<QWidget*>(first);
        const QWidget* b = f->findChild<QWidget*>(second);
        QVERIFY(a && b);
        QCOMPARE(a->parentWidget(), b->parentWidget());
        QVERIFY(a->geometry().intersects(b->geometry()));
        QVERIFY2(!hides(a, b), qPrintable(second + QStringLiteral("'s text is hidden")));
        QVERIFY2(!hides(b, a), qPrintable(first + QStringLiteral("'s text is hidden")));
    }

    // A combo box shows the start of its text whenever the clerk is not typing in it, however the
    // text came there.
    void comboBoxShowsTheStartOfItsText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("typed");
        QTest::newRow("the wire type's design text") << "cmbPAYWire" << -1 << "";
        QTest::newRow("a contact type picked from the list") << "cmbcontacttype" << 4 << "";
        QTest::newRow("a contact type typed, then Tab")
            << "cmbcontacttype" << -1 << "Wire out to the florist uptown";
        QTest::newRow("a wire type typed over a picked one, then Tab")
            << "cmbPAYWire" << 2 << "Relay network, member 4471";
    }

    void comboBoxShowsTheStartOfItsText()
    {
        QFETCH(QString, name);
        QFETCH(int, pick);
        QFETCH(QString, typed);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        auto* combo = f->findChild<QComboBox*>(name);
        QVERIFY(combo);
        if (combo == ui(f)->cmbPAYWire)
            clerk::pick(ui(f)->cmbcontacttype, 2);
        if (pick >= 0)
            clerk::pick(combo, pick);
        if (!typed.isEmpty()) {
            clerk::type(combo, typed);
            // While the clerk types, the box follows the cursor.
            QCOMPARE(combo->lineEdit()->cursorPosition(), typed.size());
            clerk::press(Qt::Key_Tab);
            QVERIFY(!combo->lineEdit()->hasFocus());
        }
        QCOMPARE(combo->lineEdit()->cursorPosition(), 0);
    }

    void contactTypeListShowsEveryEntryWhole_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("in the program's font") << 0;
        QTest::newRow("in a font half as large again") << 15;
    }

    void contactTypeListShowsEveryEntryWhole()
    {
        QFETCH(int, pixelSize);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QComboBox* combo = ui(f)->cmbcontacttype;
        if (pixelSize > 0) {
            QFont larger = combo->font();
            larger.setPixelSize(pixelSize);
            combo->setFont(larger);
        }
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        for (int i = 0; i < combo->count(); ++i) {
            const QModelIndex entry = list->model()->index(i, 0);
            QVERIFY2(list->viewport()->width() >= list->sizeHintForIndex(entry).width(),
                qPrintable(combo->itemText(i)));
        }
        combo->hidePopup();
    }

private:
    printsupport::PreviewFixture m_fixture;
};

QTEST_MAIN(TestCaptionFit)
#include "tst_captionfit.moc"
