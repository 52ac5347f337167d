// The preview window: a surface as large as one page of the system printer (Picture1), moved up
// and down by VScroll1 and sideways by HScroll1, with a page header carrying the date and the page number.
// Its menu commands print the order printout ("Load PLX", from the order form's snapshot), start a new page
// ("NewPage"), run a 100-line test print with page breaks ("Print Pages") and print the order on paper
// ("Print...", chosen in the print dialog). All printing goes to OutputTarget, which Load points at Picture1;
// "Print..." points it at the printer for its run, where the same header and printout make the pages, and
// then back. Print::ShowPreview opens the window through the program-wide reference frmPicture; closing it
// shows the order form.
#pragma once

#include "modules/orderssession.h"
#include "modules/printout.h"
#include "platform/core/folder.h"
#include "ui_frmpicture.h"

#include <QMainWindow>

namespace platform {
class PrintTarget;
}

namespace forms {

class frmPicture final : public QMainWindow, public Ui::frmPicture
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmPicture)

public:
    // The orders session's folder is where a PDF is proposed.
    explicit frmPicture(OrdersSession& session, QWidget* parent = nullptr);
    ~frmPicture() override;

    void Initialize();
    void Load();
    void Unload();
    // Shows the window modeless, centred on the screen the first time, and brings it to the front.
    void Show();

    void PrintNewPage_click();
    void PrintHeader();
    void PrintEndDoc();
    // Puts a printout on paper or in a PDF: its job named, the printer chosen in the print
    // dialog (a PDF proposed in folder), the page header on every sheet, the end of the document
    // and the hand-over to the printer's queue, and the clerk told of what went wrong.
    void PrintOnPaper(const Printout& printout, const platform::Folder& folder);

    platform::PrintTarget* outputTarget() const { return OutputTarget; }
    // Points the window's printing at another target, such as the printer, to print the same
    // pages there; Picture1 still shows where the pages stand.
    void setOutputTarget(platform::PrintTarget* target) { OutputTarget = target; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadPLX_Click();
    // The menu command Print is "Print Pages", the 100-line test print; PrintOrder is "Print...".
    void Print_Click();
    void PrintOrder_Click();
    void VScroll1_Change();
    void HScroll1_Change();

    OrdersSession& m_session;
    // Where the window's printing goes: Picture1, or the printer while "Print..." runs.
    platform::PrintTarget* OutputTarget = nullptr;
    // The number of the page being printed, in the header; each opening starts again at 1.
    qint16 PageNumber = 0;
    // Twips the page moves per step of VScroll1's value: 1, unless the page is too tall for a
    // 16-bit scroll range and the range was narrowed to fit.
    double m_twipsPerScrollUnit = 1.0;
    bool m_centred = false;
};

} // namespace forms
