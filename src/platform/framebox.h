// The frame with a border of the order form's right-hand column: an etched border with the
// caption, if any, on its top edge. Qt's own group box frame under the Fusion style is a picture
// that is read from a file at its first paint, and reading it loads every image-format plugin
// installed; a plain etched border needs neither.
#pragma once

#include <QGroupBox>

namespace platform {

class FrameBox final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrameBox)

public:
    explicit FrameBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
