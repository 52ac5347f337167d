// Backgrounds the program sets itself (the frames' fixed colours, the focus highlight) with the
// text colours that go with them. Setting a background alone keeps the desktop's text colour,
// which under a dark colour scheme is light grey on the form's fixed light colours (qt-notes.md,
// point 19); every text must read at a contrast of 4.5:1 at least, the measure of WCAG 2.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace platform {

// The contrast ratio of two colours as painted, from 1 (the same) to 21 (black and white).
double contrast(const QColor& a, const QColor& b);

// A text colour that reads on the background: preferred where it does, else black or white,
// whichever reads better.
QColor readableOn(const QColor& background, const QColor& preferred);

// Gives the widget that background role (in a fixed colour, when one is given) and, in its
// palette, text colours that read on it: the role's own text colour (ToolTipText on
// ToolTipBase, HighlightedText on Highlight, Text on Base, WindowText on Window) and WindowText,
// in which option buttons and check boxes draw; and placeholder texts that read in its boxes.
// Called again when the desktop's colour scheme changes.
void setBackground(QWidget* widget, QPalette::ColorRole role, const QColor& fixed = QColor());

// Sets the box's background colour with a text and a placeholder text that read on it.
void setBoxBackground(QWidget* box, const QColor& background);

} // namespace platform
