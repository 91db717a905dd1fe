#include "notation/NotationDrawing.h"

#include "platform/TextNumbers.h"
#include "resources/Resources.h"

namespace notation {

void drawCountIn(ui::Graphics& g, std::int64_t beatsinbar) {
    g.ForeColor = 0xFFC000FF;
    g.TextFont = QStringLiteral("Helvetica");
    g.TextSize = 40;
    g.DrawString(platform::Str(beatsinbar) + QStringLiteral(" beats count in"), 250, 150);
}

void drawCover(ui::Graphics& g) { g.DrawPicture(res::cover(), 0, 0); }

void drawGroup(ui::Graphics& g, const Picture* picture, std::int64_t xpos, double scale) {
    const double w = ui::pictureWidth(picture), h = ui::pictureHeight(picture);
    g.DrawPicture(picture, double(xpos) + kFirstGroupX, kGroupTop, w * scale, h * scale, 0, 0, w, h);
}

std::int64_t advancePen(std::int64_t xpos, std::int64_t notespace, double scale) {
    return platform::truncToInt(double(xpos) + double(notespace) * scale);
}

}  // namespace notation
