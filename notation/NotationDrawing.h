#pragma once
// What the notation canvas draws, and where.
#include <cstdint>
#include <vector>

#include "platform/ui/Graphics.h"

namespace notation {

constexpr double kFirstGroupX = 230;
constexpr double kGroupTop = 100;
constexpr double kStaffLineY = 160;   // where the group pictures' noteheads sit
constexpr double kCanvasWidth = 725;  // the notation canvas

// One group of a page: its picture and the pen position it stands at.
struct PlacedGroup {
    const Picture* picture;
    std::int64_t xpos;
};

// "<beats> beats count in", Helvetica 40 px in 0xC000FF, baseline at 250, 150.
void drawCountIn(ui::Graphics& g, std::int64_t beatsinbar);
// The cover picture at 0, 0 at its own size.
void drawCover(ui::Graphics& g);
// A group's picture at a quarter of its size, left edge at xpos + 230, top 100.
// A page drawn smaller by `fit` has its pen positions and picture sizes
// times `fit`, kept on the staff line.
void drawGroup(ui::Graphics& g, const Picture* picture, std::int64_t xpos, double scale, double fit = 1);
// The factor that brings a page's last picture edge onto the canvas's right
// edge, or 1 when the page fits as laid out. A nil picture throws.
double pageFit(const std::vector<PlacedGroup>& page, double scale);
// Every group of the page, all of it made smaller by one factor when it
// would pass the canvas's right edge; a page that fits stands as laid out.
void drawPage(ui::Graphics& g, const std::vector<PlacedGroup>& page, double scale);
// The pen after a group: xpos + notespace × scale, truncated to a pixel.
std::int64_t advancePen(std::int64_t xpos, std::int64_t notespace, double scale);

}  // namespace notation
