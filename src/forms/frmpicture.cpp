#include "forms/frmpicture.h"

#include "forms/formrefs.h"
#include "forms/paperrun.h"
#include "modules/orderprintout.h"
#include "orderfile/ordersnapshot.h"
#include "platform/controls/window.h"
#include "platform/core/clock.h"
#include "platform/print/printer.h"
#include "platform/session/dialogs.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace forms {
namespace {
constexpr QSize ClientSize(425, 682);
} // namespace

frmPicture::frmPicture(OrdersSession& session, QWidget* parent)
    : QMainWindow(parent)
    , m_session(session)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // The menu bar stands above the client area, which keeps its 6375 x 10230 twips, and the status
    // bar (what went well on paper), as high as the menu bar, below it.
    statusbar->setFixedHeight(menubar->sizeHint().height());
    platform::makeFixedSizeWindow(
        this, QSize(ClientSize.width(), ClientSize.height() + 2 * menubar->sizeHint().height()));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // System colours a .ui file cannot name: the scroll-bar colour behind the page (Qt's styles
    // draw scroll bars from the button colour), and the page in the colour of text on the
    // active title bar, which Qt knows as text on the highlight.
    clientArea->setBackgroundRole(QPalette::Button);
    Picture1->setBackgroundRole(QPalette::HighlightedText);
    Picture1->setForegroundRole(QPalette::WindowText);
    // A page wider than the client area reaches under the scroll bars, which must stay usable.
    VScroll1->raise();
    HScroll1->raise();

    connect(LoadPLX, &QAction::triggered, this, &frmPicture::LoadPLX_Click);
    connect(PrintNewPage, &QAction::triggered, this, &frmPicture::PrintNewPage_click);
    connect(Print, &QAction::triggered, this, &frmPicture::Print_Click);
    connect(PrintOrder, &QAction::triggered, this, &frmPicture::PrintOrder_Click);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmPicture::VScroll1_Change);
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmPicture::HScroll1_Change);
}

frmPicture::~frmPicture() = default;

void frmPicture::Initialize()
{
    // Each opening of the preview counts its pages from the start.
    PageNumber = 0;
}

void frmPicture::Load()
{
    OutputTarget = Picture1;
    Picture1->moveTwips(0, 0);
    const QSize page = platform::printer::pageSizeTwips();
    Picture1->resizeTwips(page.width(), page.height());

    // A 16-bit range (nearest, halves to even). A page shorter than the client area has nothing
    // to scroll; a page too tall for 16 bits keeps the widest range, each step moving the page
    // further, so the scroll bar still reaches the bottom edge.
    const double scrollBarTwips = VScroll1->height() * 1440.0 / VScroll1->logicalDpiY();
    const double range = std::max(std::nearbyint(page.height() - scrollBarTwips), 0.0);
    const int max = static_cast<int>(std::min(range, double(std::numeric_limits<qint16>::max())));
    m_twipsPerScrollUnit = max > 0 ? range / max : 1.0;
    VScroll1->setMaximum(max);
    // Sideways, in twips: the page's right part (the page number, a price that a long item
    // pushes past column 55) lies beyond the client area, left of the vertical scroll bar.
    const double shownTwips = VScroll1->x() * 1440.0 / HScroll1->logicalDpiX();
    HScroll1->setMaximum(static_cast<int>(std::max(std::nearbyint(page.width() - shownTwips), 0.0)));

    PrintNewPage_click();
}

void frmPicture::Unload()
{
    if (::frmPicture.peek() == this)
        ::frmPicture.clear();
    if (forms::frmmain* order = ::frmmain.get())
        order->Show();
}

void frmPicture::Show()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    platform::showWindow(this, m_centred);
}

// The keys that no control of the window takes (the menu bar in use takes its own) move the page
// as the scroll bars do: PageUp and PageDown by what the window shows of it, the arrows by a
// scroll bar's step. Escape closes the window.
void frmPicture::keyPressEvent(QKeyEvent* event)
{
    const int page = int(std::lround(clientArea->height() * 1440.0 / logicalDpiY() / m_twipsPerScrollUnit));
    const auto move = [](QScrollBar* bar, int by) { bar->setValue(bar->value() + by); };
    switch (event->key()) {
    case Qt::Key_PageDown:
        move(VScroll1, page);
        break;
    case Qt::Key_PageUp:
        move(VScroll1, -page);
        break;
    case Qt::Key_Down:
        move(VScroll1, VScroll1->singleStep());
        break;
    case Qt::Key_Up:
        move(VScroll1, -VScroll1->singleStep());
        break;
    case Qt::Key_Right:
        move(HScroll1, HScroll1->singleStep());
        break;
    case Qt::Key_Left:
        move(HScroll1, -HScroll1->singleStep());
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
}

void frmPicture::closeEvent(QCloseEvent* event)
{
    Unload();
    event->accept();
}

void frmPicture::PrintNewPage_click()
{
    if (OutputTarget->isPrinter())
        OutputTarget->NewPage();
    else
        OutputTarget->Cls();
    PrintHeader();
}

void frmPicture::PrintHeader()
{
    printPageHeader(*OutputTarget, PageNumber);
}

void frmPicture::PrintEndDoc()
{
    if (OutputTarget->isPrinter())
        OutputTarget->EndDoc();
}

void frmPicture::VScroll1_Change()
{
    Picture1->setTopTwips(-VScroll1->value() * m_twipsPerScrollUnit);
}

void frmPicture::HScroll1_Change()
{
    Picture1->setLeftTwips(-HScroll1->value());
}

void frmPicture::LoadPLX_Click()
{
    if (forms::frmmain* order = ::frmmain.get())
        printOrder(*OutputTarget, order->takeSnapshot());
}

void frmPicture::Print_Click()
{
    for (qint16 n = 1; n <= 100; ++n) {
        OutputTarget->print({ QString::number(n) + QStringLiteral(". This is a test") });
        setWindowTitle(QStringLiteral("Printing line ") + QString::number(n));
        if (OutputTarget->CurrentY() >= OutputTarget->Height()) {
            VScroll1->setValue(VScroll1->maximum());
            platform::MsgBox(QStringLiteral("Next page?"), platform::vbOKOnly, QString());
            PrintNewPage_click();
            VScroll1->setValue(VScroll1->minimum());
        }
    }
    PrintEndDoc();
    setWindowTitle(QStringLiteral("Printing Done"));
}

void frmPicture::PrintOrder_Click()
{
    if (forms::frmmain* order = ::frmmain.get())
        PrintOnPaper(orderPrintout(order->takeSnapshot(), platform::clock::now().date()), m_session.folder());
}

void frmPicture::PrintOnPaper(const Printout& printout, const platform::Folder& folder)
{
    // The copy counts its pages from 1; the preview goes on with its own count afterwards.
    const qint16 previewPage = PageNumber;
    PageNumber = 0;
    printOnPaper(printout, folder, this, [this](platform::PrintTarget& paper) {
        OutputTarget = &paper;
        PrintHeader();
    });
    OutputTarget = Picture1;
    PageNumber = previewPage;
}

} // namespace forms
