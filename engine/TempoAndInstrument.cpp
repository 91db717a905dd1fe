/*
 * Turns a tempo into label text and a menu row into an instrument number. Both conversions return
 * an empty optional for input they cannot convert, and showTempo then leaves the label untouched.
 * The name list and instrumentForRow share one order: a name's position is the row its number is
 * computed from, so the two must change together.
 */
#include "engine/TempoAndInstrument.h"

#include <QLabel>

#include "platform/TextNumbers.h"

namespace mainwindow {
namespace {
// Zero-based, so it must stay the index of "Drum Kit", the last name in the list below.
constexpr int kDrumKitRow = 128;
constexpr int kDrumKit = 16385;
}  // namespace

std::optional<QString> tempoText(std::int64_t ticksPerBeat) {
    if (ticksPerBeat == 0) return std::nullopt;
    // A tick is 1/60 s, so a minute has 3600. The division drops the fraction: 35 ticks give 102
    // bpm, not 102.86, and more than 3600 ticks give 0.
    return platform::Str(3600 / ticksPerBeat) + QStringLiteral(" bpm");
}

void showTempo(QLabel& label, std::int64_t ticksPerBeat) {
    if (const auto text = tempoText(ticksPerBeat)) label.setText(*text);
}

const QStringList& instrumentNames() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QStringList names = {
        "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
        "Rhodes Piano", "Chorused Piano", "Harpsichord", "Clavinet", "Celesta", "Glockenspiel",
        "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular bells", "Dulcimer", "Draw Organ",
        "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordion", "Harmonica",
        "Tango Accordion", "Acoustic Nylon Guitar", "Acoustic Steel Guitar", "Electric Jazz Guitar",
        "Electric clean Guitar", "Electric Guitar muted", "Overdriven Guitar", "Distortion Guitar",
        "Guitar Harmonics", "Wood Bass", "Electric Bass Fingered", "Electric Bass Picked",
        "Fretless Bass", "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2", "Violin",
        "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp",
        "Timpani", "Acoustic String 1", "Acoustic String 2", "Synth Strings 1", "Synth Strings 2",
        "Aah Choir", "Ooh Choir", "Synvox", "Orchestra Hit", "Trumpet", "Trombone", "Tuba",
        "Muted Trumpet", "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2",
        "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon",
        "Clarinet", "Piccolo", "Flute", "Recorder", "Pan Flute", "Bottle blow", "Shakuhachi",
        "Whistle", "Ocarina", "Square Lead", "Saw Lead", "Calliope", "Chiffer", "Synth Lead 5",
        "Synth Lead 6", "Synth Lead 7", "Synth Lead 8", "Synth Pad 1", "Synth Pad 2", "Synth Pad 3",
        "Synth Pad 4", "Synth Pad 5", "Synth Pad 6", "Synth Pad 7", "Synth Pad 8", "Ice Rain",
        "Soundtracks", "Crystal", "Atmosphere", "Bright", "Goblin", "Echoes", "Space", "Sitar",
        "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai", "Tinkle bell",
        "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Tom",
        "Reverse Cymbal", "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
        "Telephone Ring", "Helicopter", "Applause", "Gunshot Table", "Drum Kit",
    };
    return names;
}

std::optional<int> instrumentForRow(int row) {
    if (row < 0 || row > kDrumKitRow) return std::nullopt;
    // Rows count from 0 and programs from 1: row 0 gives 1, row 127 gives 128, and row 128 leaves
    // the sequence for 16385.
    return row == kDrumKitRow ? kDrumKit : row + 1;
}

}  // namespace mainwindow
