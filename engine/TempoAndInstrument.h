#pragma once
// The tempo label and the instrument menu of the main window.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QLabel;

namespace mainwindow {

// The tempo label for a tempo in ticks per beat: beats per minute as the
// integer quotient 3600 \ ticks, then " bpm". No text for a tempo of 0
// (only a data file can hold one); the label then keeps what it shows.
std::optional<QString> tempoText(std::int64_t ticksPerBeat);
// Shows that text on the tempo label.
void showTempo(QLabel& label, std::int64_t ticksPerBeat);

// The instrument menu's 129 rows: the General MIDI programs 1 to 128 in
// program order, then "Drum Kit".
const QStringList& instrumentNames();
// The note player's instrument for a row of that menu: row + 1, and 16385
// (the drum kit) for the last row. No instrument for a row outside the menu.
std::optional<int> instrumentForRow(int row);

}  // namespace mainwindow
