// Qt's own command-line options. QApplication takes them out of the command line as it starts, but
// the program reads its command line before there is a QApplication (which would abort where there
// is no display), so its parser sees them first and must let them through, or a session manager
// could not restart the program with -session. The list is what Qt 6.4 takes out (measured: the
// QGuiApplication and QApplication options, and those of the xcb platform); an X11 option of older
// Qt that Qt 6 leaves in (-sync, -fn, -bg ...) stays unknown.
#pragma once

class QCommandLineParser;

namespace platform::qtoptions {

// Adds Qt's options to the parser, hidden from its help. The parser must read single-dash words as
// long options (QCommandLineParser::ParseAsLongOptions), as Qt does.
void addTo(QCommandLineParser& parser);

} // namespace platform::qtoptions
