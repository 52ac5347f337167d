// The frame with a border of the order form's right-hand column: an etched border with the
// caption, if any, on its top edge. Qt's own group box under the Fusion style shows no border at
// all on these filled frames (its frame is a picture read from a file at the first paint), so the
// border is drawn here, plainly.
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
