/*
 * Turns a finished list of placed groups into a painted page: pageFit measures the whole list
 * first, and drawPage then hands its one factor to drawGroup for each group.
 */
#include "notation/NotationDrawing.h"

#include <algorithm>

#include "platform/TextNumbers.h"
#include "resources/Resources.h"

namespace notation {

void drawCountIn(ui::Graphics& g, std::int64_t beatsinbar) {
    g.ForeColor = 0xFFC000FF;
    g.TextFont = QStringLiteral("Helvetica");
    g.TextUnit = ui::TextUnit::Pixel;
    g.TextSize = 40;
    g.DrawString(platform::Str(beatsinbar) + QStringLiteral(" beats count in"), 250, 150);
}

void drawCover(ui::Graphics& g) { g.DrawPicture(res::cover(), 0, 0); }

void drawGroup(ui::Graphics& g, const Picture* picture, std::int64_t xpos, double scale, double fit) {
    const double w = ui::pictureWidth(picture), h = ui::pictureHeight(picture);
    // At fit 0.5 the top moves from 100 to 130, so what sat on the staff line at 160 stays there.
    const double top = kStaffLineY - (kStaffLineY - kGroupTop) * fit;
    g.DrawPicture(picture, double(xpos) * fit + kFirstGroupX, top, w * scale * fit, h * scale * fit, 0, 0, w, h);
}

double pageFit(const std::vector<PlacedGroup>& page, double scale) {
    double right = 0;
    for (const PlacedGroup& p : page) right = std::max(right, double(p.xpos) + ui::pictureWidth(p.picture) * scale);
    const double room = kCanvasWidth - kFirstGroupX;
    // A right edge of 600 against 495 pixels of room gives 0.825; an empty page gives 1.
    return right > room ? room / right : 1;
}

void drawPage(ui::Graphics& g, const std::vector<PlacedGroup>& page, double scale) {
    const double fit = pageFit(page, scale);
    for (const PlacedGroup& p : page) drawGroup(g, p.picture, p.xpos, scale, fit);
}

std::int64_t advancePen(std::int64_t xpos, std::int64_t notespace, double scale) {
    // From 0, a notespace of 201 at scale 0.25 gives 50.25, kept as 50.
    return platform::truncToInt(double(xpos) + double(notespace) * scale);
}

}  // namespace notation
