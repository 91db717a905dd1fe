/*
 * Forwards the window's two line functions to the shared scrambler.
 */
#include "engine/Window1.h"

#include "scoring/LineScrambler.h"

QString Window1::decpw(const QString& line) { return scoring::unscrambleLine(line); }
QString Window1::encpw(const QString& text) { return scoring::scrambleLine(text); }
