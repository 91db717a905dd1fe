/*
 * Turns the saved settings and statistics into text lines and back, where a line's position alone
 * tells what it holds. A save builds the plain lines, scrambles each and hands the list over in
 * one write. A load unscrambles the lines and applies them to a copy of the caller's state, so the
 * caller's own stays as it was until it takes the result. plainLines and applyPlainLines must
 * therefore keep the same order and the same words.
 */
#include "scoring/DataFileFormat.h"

#include <cmath>

#include "platform/TextFiles.h"
#include "platform/TextNumbers.h"
#include "scoring/LineScrambler.h"

namespace scoring {

namespace {

// A whole number read leniently and truncated, when it lies in [lo, hi].
std::optional<std::int64_t> wholeIn(const QString& text, double lo, double hi) {
    const double v = std::trunc(platform::Val(text));
    // Tested after truncation and before conversion: 80.9 passes an upper bound of 80 as 80, and
    // truncToInt is given only finite values in range.
    if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;
    return platform::truncToInt(v);
}

// A percentage or mean read leniently, when it lies in 0..100.
std::optional<double> percentIn(const QString& text) {
    const double v = platform::Val(text);
    if (!std::isfinite(v) || v < 0 || v > 100) return std::nullopt;
    return v;
}

// An empty value leaves the target alone, which is how a rejected number keeps the setting held
// before.
template <class T>
void keepOr(T& target, const std::optional<T>& value) {
    if (value) target = *value;
}

}  // namespace

QStringList plainLines(const SavedState& s, std::optional<std::int64_t> device) {
    using platform::Str;
    using platform::StrReal;
    const auto word = [](bool on, const char* yes, const char* no) { return QString::fromLatin1(on ? yes : no); };
    // A negative device number is written as "nf", just like no device.
    return {
        Str(s.totals.totaltests),
        Str(s.totals.totalnotes),
        StrReal(s.totals.totalaccuracy),
        StrReal(s.totals.correct),
        StrReal(s.totals.almost),
        StrReal(s.totals.miss),
        word(s.midiinput, "midi", "notmidi"),
        Str(s.earlychange),
        word(s.listenplay, "lp", "notlp"),
        Str(s.tickspeed),
        word(s.playmidinotes, "pmn", "notpmn"),
        device && *device >= 0 ? Str(*device) : QStringLiteral("nf"),
        word(s.reptest, "rep", "norep"),
    };
}

LoadResult applyPlainLines(const QStringList& lines, SavedState s, bool midiAvailable) {
    const auto line = [&](int n) { return n <= lines.size() ? lines[n - 1] : QString(); };
    LoadResult r;
    keepOr(s.totals.totaltests, wholeIn(line(1), 0, kMaxCount));
    keepOr(s.totals.totalnotes, wholeIn(line(2), 0, kMaxCount));
    keepOr(s.totals.totalaccuracy, percentIn(line(3)));
    keepOr(s.totals.correct, percentIn(line(4)));
    keepOr(s.totals.almost, percentIn(line(5)));
    keepOr(s.totals.miss, percentIn(line(6)));
    // Needs the exact word, so a missing line switches MIDI input off.
    s.midiinput = line(7) == u"midi" && midiAvailable;
    if (!line(8).isEmpty()) keepOr(s.earlychange, wholeIn(line(8), kMinEarlychange, kMaxEarlychange));
    s.listenplay = line(9) != u"notlp";
    if (!line(10).isEmpty()) keepOr(s.tickspeed, wholeIn(line(10), kMinTickspeed, kMaxTickspeed));
    s.playmidinotes = line(11) == u"pmn";
    // The device matters only when MIDI input is restored. An empty line or "nf" asks for device
    // 0, while a number out of range leaves reopenDevice unset.
    if (s.midiinput) {
        const QString dev = line(12);
        if (dev.isEmpty() || dev == u"nf") r.reopenDevice = 0;
        else if (const auto n = wholeIn(dev, 0, double(kMaxDevice))) r.reopenDevice = int(*n);
    }
    s.reptest = line(13) == u"rep";
    r.state = s;
    return r;
}

std::optional<LoadResult> loadDataFile(const QString& path, const SavedState& current, bool midiAvailable) {
    const std::optional<QStringList> raw = platform::readLines(path);
    if (!raw) return std::nullopt;
    platform::LineReader reader(*raw);
    QStringList plain;
    // Lines after the thirteenth are not looked at.
    for (int n = 1; n <= kDataFileLines; ++n) plain << unscrambleLine(reader.ReadLine());
    return applyPlainLines(plain, current, midiAvailable);
}

void saveDataFile(const QString& path, const SavedState& state, std::optional<std::int64_t> device) {
    QStringList lines;
    // Each line draws its own shift, so two saves of the same state can differ in their bytes.
    for (const QString& plain : plainLines(state, device)) lines << scrambleLine(plain);
    platform::writeLinesAtomically(path, lines);
}

}  // namespace scoring
