/*
 * Swaps ALSA's library error handler for one that ignores its arguments; without
 * BEATLARK_HAVE_ALSA the call does nothing.
 */
#include "platform/midi/AlsaQuiet.h"

#if defined(BEATLARK_HAVE_ALSA)
#include <alsa/asoundlib.h>
#endif

namespace midi {

#if defined(BEATLARK_HAVE_ALSA)
namespace {
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
} // namespace

void silenceAlsaMessages()
{
    snd_lib_error_set_handler(&dropAlsaMessage);
}
#else
void silenceAlsaMessages() {}
#endif

} // namespace midi
