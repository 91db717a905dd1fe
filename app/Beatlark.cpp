/*
 * Owns the system generator in own_ and publishes it through the raw Randomizer pointer.
 */
#include "app/Beatlark.h"

Beatlark::Beatlark() = default;

void Beatlark::Event_Open() {
    own_ = std::make_unique<platform::SystemRandom>();
    Randomizer = own_.get();
}

Beatlark& App() {
    static Beatlark app;
    return app;
}
