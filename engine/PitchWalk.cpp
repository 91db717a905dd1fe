#include "engine/PitchWalk.h"

#include "app/Beatlark.h"
#include "engine/Window1.h"
#include "platform/Failure.h"
#include "platform/TextNumbers.h"

namespace engine {

std::int64_t pitchWalkNext(std::int64_t previous, platform::Random& random) {
    struct Step { std::int64_t low, high; };
    // The range each previous index draws from. From 0 and 6 the range
    // cannot hold the previous index; from the others a draw equal to it is
    // thrown away and drawn again.
    static constexpr Step walk[7] = {{1, 2}, {0, 2}, {0, 4}, {2, 4}, {0, 5}, {4, 6}, {4, 5}};
    if (previous < 0 || previous > 6) return 0;
    const Step step = walk[previous];
    std::int64_t next;
    do {
        next = random.InRange(step.low, step.high);
    } while (next == previous);
    return next;
}

}  // namespace engine

QString Window1::createnote(Integer previous) {
    return platform::Str(engine::pitchWalkNext(previous, platform::deref(App().Randomizer, "no random generator")));
}
