#pragma once
// Which General MIDI SoundFont the synthesizer loads.
#include <functional>
#include <string>

namespace audio {

// The first usable file, in this order: Debian's pointer to the best
// installed GM SoundFont, FluidSynth's own default SoundFont setting, then
// FluidR3_GM.sf2 and TimGM6mb.sf2 in the same folder. `fluidDefault` may be
// empty; `readable` says whether a file can be opened. Empty when none is.
std::string chooseSoundFont(const std::string& fluidDefault,
                            const std::function<bool(const std::string&)>& readable);

// The same choice on this machine's files.
std::string findSoundFont();

}  // namespace audio
