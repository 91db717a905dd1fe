#pragma once
// The application object: one per run, holding the shared random generator.
#include <memory>

#include "platform/Random.h"

class Beatlark {
public:
    Beatlark();
    // The application's Open event: creates the shared random generator.
    void Event_Open();
    // The shared generator; nullptr until Event_Open has run.
    platform::Random* Randomizer = nullptr;

    // Tests replace the generator with a fixed sequence (not owned).
    void setRandomizerForTesting(platform::Random* r) { Randomizer = r; }

private:
    std::unique_ptr<platform::Random> own_;
};

// The single application object (created on first use).
Beatlark& App();
