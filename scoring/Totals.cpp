/*
 * Builds the label texts from the statistics passed in, keeping no state and computing nothing
 * beyond number formatting.
 */
#include "scoring/Totals.h"

#include "platform/TextNumbers.h"

namespace scoring {

std::array<QString, 6> totalsTexts(const Totals& t) {
    using platform::FormatHashDotHashHash;
    using platform::Str;
    // The four shares already run from 0 to 100, so the sign is appended without scaling: 50 means
    // half.
    const QString pct = QStringLiteral("%");
    return {
        QStringLiteral("Number of tests ") + Str(t.totaltests),
        QStringLiteral("Notes played ") + Str(t.totalnotes),
        QStringLiteral("Accuracy ") + FormatHashDotHashHash(t.totalaccuracy) + pct,
        QStringLiteral("Perfect hits ") + FormatHashDotHashHash(t.correct) + pct,
        QStringLiteral("Pretty close hits ") + FormatHashDotHashHash(t.almost) + pct,
        QStringLiteral("Way off hits ") + FormatHashDotHashHash(t.miss) + pct,
    };
}

}  // namespace scoring
