/*
 * Picks a SoundFont path by testing candidates in order, with the readability test passed in so
 * that the choice itself touches neither disk nor FluidSynth.
 */
#include "platform/audio/SoundFontChoice.h"

#include <fluidsynth.h>
#include <unistd.h>

namespace audio {
namespace {
const char* const kFolder = "/usr/share/sounds/sf2/";
}

std::string chooseSoundFont(const std::string& fluidDefault,
                            const std::function<bool(const std::string&)>& readable) {
    const std::string candidates[] = {std::string(kFolder) + "default-GM.sf2", fluidDefault,
                                      std::string(kFolder) + "FluidR3_GM.sf2",
                                      std::string(kFolder) + "TimGM6mb.sf2"};
    for (const std::string& path : candidates)
        if (!path.empty() && readable(path)) return path;
    return {};
}

std::string findSoundFont() {
    std::string fluidDefault;
    // If settings cannot be created or hold no default, fluidDefault stays empty and the fixed
    // paths are still tried.
    if (fluid_settings_t* s = new_fluid_settings()) {
        char* value = nullptr;
        if (fluid_settings_dupstr(s, "synth.default-soundfont", &value) == FLUID_OK && value) {
            // Copied first, because the duplicated string is the caller's to free.
            fluidDefault = value;
            fluid_free(value);
        }
        delete_fluid_settings(s);
    }
    // Checks read permission only, so loading may still fail.
    return chooseSoundFont(fluidDefault, [](const std::string& p) {
        return access(p.c_str(), R_OK) == 0;
    });
}

}  // namespace audio
