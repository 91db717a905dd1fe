#include "engine/OpeningTables.h"

#include "app/Module1.h"
#include "platform/midi/PortMidiKit.h"
#include "resources/Resources.h"

namespace mainwindow {
namespace {

struct RhythmGroup {
    Picture* (*picture)();
    Module1::Integer notespace;
};

// Group numbers 0..30. Several numbers share a picture, and with it its space.
const RhythmGroup kRhythmGroups[31] = {
    {res::crot, 201},   {res::CR, 266},     {res::quav, 286},   {res::sniff, 288},
    {res::semi, 430},   {res::saus, 356},   {res::wood, 364},   {res::dobe, 304},
    {res::CR, 266},     {res::crot, 201},   {res::trip, 405},   {res::cq, 353},
    {res::dqsq, 350},   {res::rtrip, 413},  {res::ssssss, 638}, {res::ssqq, 420},
    {res::ssssq, 516},  {res::qssss, 510},  {res::crot, 201},   {res::CR, 266},
    {res::quav, 286},   {res::sniff, 288},  {res::eef, 363},    {res::rttt, 414},
    {res::rqs, 353},    {res::sddss, 435},  {res::ddddss, 495}, {res::sdddds, 495},
    {res::sssss, 457},  {res::ssrss, 457},  {res::sssrs, 463},
};

constexpr int kQueueSize = 100;

}  // namespace

void fillRhythmGroupTable() {
    for (int i = 0; i < 31; ++i) Module1::notes[i] = kRhythmGroups[i].picture();
    for (int i = 0; i < 31; ++i) Module1::notespace[i] = kRhythmGroups[i].notespace;
}

void fillNoteSounds() {
    Sound* (*const accessors[7])() = {res::c, res::d, res::e, res::f, res::g, res::a, res::ch};
    for (int i = 0; i < 7; ++i) Module1::sounds[i] = accessors[i]();
}

void fillPitchTable() { Module1::midinote = {60, 62, 64, 65, 67, 69, 72}; }

bool scanMidiInputs(PortMidiMBS& midi, std::unique_ptr<PortMidiStreamMBS>& stream) {
    bool anyOpened = false;
    const int count = midi.CountDevices();
    for (int i = 0; i < count; ++i) {
        const auto info = midi.DeviceInfo(i);
        if (!info || !info->HasInput()) continue;
        stream = std::make_unique<PortMidiStreamMBS>();
        if (stream->OpenInput(i, kQueueSize) == 0) anyOpened = true;
    }
    return anyOpened;
}

}  // namespace mainwindow
