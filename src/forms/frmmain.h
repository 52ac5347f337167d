// The order form, the program's start-up window. The order exists only in its controls: the
// order check and the order file writer (Sfile), the printout of the preview window and the
// card-occasion procedures (MOD1) read and change them by name through the program-wide
// reference frmmain. The controls and their look live in frmmain.ui; this class holds the
// form's start-up (Initialize, Load), its Unload and the handlers of its controls' events.
#pragma once

#include "ui_frmmain.h"

#include <QWidget>

namespace forms {

class frmmain final : public QWidget, public Ui::frmmain
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmmain)

public:
    explicit frmmain(QWidget* parent = nullptr);
    ~frmmain() override;

    void Initialize();
    void Load();
    void Unload();
    // Shows the form modeless and centred on the screen.
    void Show();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void applySystemColours();
    void cmdprint_Click();

    bool m_centred = false;
};

} // namespace forms
