#pragma once
// What renders: an open output stream whose render thread calls back into
// a Renderer for every buffer the device wants.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

struct StreamSettings {
    std::string backend = "pulseaudio";  // "pulseaudio", "alsa" or "sdl2"
    std::string name = "Beatlark";       // the stream's name in the sound server
    int rate = 44100;
    int periodFrames = 96;  // the server asks for this much at a time
    int periods = 2;        // and keeps this many periods queued
    // PulseAudio: how much earlier than the server's latency report says a
    // frame is heard (calibrated against a recording; see EngineConfig).
    std::int64_t heardEarlierMicros = 0;
    // How long from rendering a frame until it is heard when the stream
    // does not say: the periods queued ahead of it.
    std::int64_t nominalLeadMicros() const { return std::int64_t(periodFrames) * periods * 1'000'000 / rate; }
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Render thread: adds `frames` frames into left/right (zeroed); the
    // first of them is heard `leadMicros` from now. Must not block, lock,
    // allocate or log.
    virtual void render(float* left, float* right, int frames, std::int64_t leadMicros) noexcept = 0;
    // Render thread, after render(): what the device holds of earlier
    // buffers is to be dropped (scheduled sounds were cancelled).
    virtual bool takeFlush() noexcept { return false; }
};

class AudioStream {
public:
    virtual ~AudioStream() = default;  // the render thread has ended once it returns
    // The device or the sound server went away while the stream ran: it
    // renders nothing more and has to be opened afresh. Any thread.
    bool lost() const { return lost_.load(std::memory_order_acquire); }

protected:
    std::atomic<bool> lost_{false};
};

// Opens a stream through its settings' backend; nullptr when the backend has
// no device or is not available.
std::unique_ptr<AudioStream> openStream(const StreamSettings& settings, Renderer& renderer);

// The one render step of every backend: renders `frames` frames through
// `renderer` into `out`, interleaved stereo, in parts as large as the
// scratch buffers; the first frame is heard `leadMicros` from now.
struct RenderScratch {
    explicit RenderScratch(int frames = 4096) : left(std::size_t(frames)), right(std::size_t(frames)) {}
    std::vector<float> left, right;
};
void renderInterleaved(Renderer& renderer, RenderScratch& scratch, float* out, int frames,
                       std::int64_t leadMicros, int rate) noexcept;

// The calling thread (a render thread) asks for real-time scheduling
// (SCHED_FIFO) where the system allows it; once per thread.
void raiseOwnPriority() noexcept;

}  // namespace audio
