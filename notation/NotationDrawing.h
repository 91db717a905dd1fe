#pragma once
// What the notation canvas draws, and where.
#include <cstdint>

#include "platform/ui/Graphics.h"

namespace notation {

constexpr double kFirstGroupX = 230;
constexpr double kGroupTop = 100;

// "<beats> beats count in", Helvetica 40 pt in 0xC000FF, baseline at 250, 150.
void drawCountIn(ui::Graphics& g, std::int64_t beatsinbar);
// The cover picture at 0, 0 at its own size.
void drawCover(ui::Graphics& g);
// A group's picture at a quarter of its size, left edge at xpos + 230, top 100.
void drawGroup(ui::Graphics& g, const Picture* picture, std::int64_t xpos, double scale);
// The pen after a group: xpos + notespace × scale, truncated to a pixel.
std::int64_t advancePen(std::int64_t xpos, std::int64_t notespace, double scale);

}  // namespace notation
