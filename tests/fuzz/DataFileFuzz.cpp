// Arbitrary bytes as a data file: the unscrambler must give a defined text
// for every line, and a load must leave every value within its range.
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "scoring/DataFileFormat.h"
#include "scoring/LineScrambler.h"

namespace {

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "out of range after load: %s\n", what);
        std::abort();
    }
}

bool inPercent(double v) { return v >= 0 && v <= 100; }

// Every text the format carries must come back as it went in.
void checkRoundTrip(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 20 || c.unicode() > 255) return;
    for (int shift = 0; shift <= 9; ++shift)
        if (scoring::unscrambleLine(scoring::scrambleLine(text, shift)) != text) {
            std::fprintf(stderr, "round trip failed at shift %d\n", shift);
            std::abort();
        }
}

QString fuzzFile() {
    static const QString path =
        QDir::tempPath() + QStringLiteral("/beatlark-fuzz-%1.txt").arg(QString::number(qint64(getpid())));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The unscrambler on each line as the reader would see it.
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString text = scoring::unscrambleLine(QString::fromUtf8(raw));
        checkRoundTrip(text);
    }

    // The whole input as the data file.
    {
        QFile f(fuzzFile());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(bytes);
    }
    scoring::SavedState before;
    before.tickspeed = 20 + int(size % 61);
    before.earlychange = 10 + int(size % 91);
    const bool midi = size > 0 && (data[0] & 1);
    const auto r = scoring::loadDataFile(fuzzFile(), before, midi);
    require(r.has_value(), "the file exists");
    const scoring::SavedState& s = r->state;
    require(s.totals.totaltests >= 0 && double(s.totals.totaltests) <= scoring::kMaxCount, "totaltests");
    require(s.totals.totalnotes >= 0 && double(s.totals.totalnotes) <= scoring::kMaxCount, "totalnotes");
    require(inPercent(s.totals.totalaccuracy), "totalaccuracy");
    require(inPercent(s.totals.correct), "correct");
    require(inPercent(s.totals.almost), "almost");
    require(inPercent(s.totals.miss), "miss");
    require(s.tickspeed >= scoring::kMinTickspeed && s.tickspeed <= scoring::kMaxTickspeed, "tickspeed");
    require(s.earlychange >= scoring::kMinEarlychange && s.earlychange <= scoring::kMaxEarlychange, "earlychange");
    require(!s.midiinput || midi, "midiinput only with a MIDI input");
    require(!r->reopenDevice || (s.midiinput && *r->reopenDevice >= 0), "device");
    // What the running statistics do with the loaded values must stay
    // defined too: one more test, and the save's lines.
    (void)scoring::plainLines(s, r->reopenDevice);
    require(s.totals.totaltests + 1 > 0, "room for one more test");
    return 0;
}
