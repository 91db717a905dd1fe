// Paints the program's non-notation pictures: the button icons, the marks of
// the tap strip and the results graph, the notation canvas's backdrop and the
// cover. Run by resources/scripts/make_pictures.sh after the notation has been
// engraved (the cover reuses two engraved groups):
//   paint_pictures <resources folder>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Set once in main before any painter runs; out() builds the picture paths from it, both for
// writing and for reading the engraved groups back.
QString gResources;
constexpr int kScale = 4;  // icons and the backdrop carry 4 pixels per drawn pixel

QString out(const QString& name) { return gResources + "/pictures/" + name + ".png"; }

// Ends the whole run with status 1 at the first picture that can't be written, so the pictures
// after it are not painted. The size printed is in picture pixels, not drawn pixels.
void save(const QImage& image, const QString& name) {
    if (!image.save(out(name))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out(name)));
        std::exit(1);
    }
    std::printf("%-12s %d x %d\n", qPrintable(name), image.width(), image.height());
}

// A new QImage has uninitialised pixels, so the fill is what makes the unpainted parts
// transparent.
QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// ---- button icons --------------------------------------------------------

enum class Glyph { None, Play, Stop, Repeat, Gear, Chart, Question, Plus };

// `name` becomes the file name. When `light` is set, paintIcon takes its greys instead of
// `colour`, so the colour of such an entry has no effect.
struct Icon {
    const char* name;
    int w, h;  // drawn size: the button's size less its 2-pixel border
    const char* caption;
    QColor colour;
    Glyph glyph;
    bool light;
};

// Every measure is a fraction of s, the shorter side of the box, so a glyph keeps its proportions
// at any icon size. The painter's pen and brush are left changed, and the caller must set its own
// before drawing on.
void drawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& ink) {
    const qreal s = std::min(box.width(), box.height());
    const QPointF c = box.center();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Play: {
        QPainterPath path;
        path.moveTo(c.x() - 0.32 * s, c.y() - 0.40 * s);
        path.lineTo(c.x() + 0.42 * s, c.y());
        path.lineTo(c.x() - 0.32 * s, c.y() + 0.40 * s);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Glyph::Stop:
        p.drawRoundedRect(QRectF(c.x() - 0.34 * s, c.y() - 0.34 * s, 0.68 * s, 0.68 * s), 0.08 * s,
                          0.08 * s);
        break;
    case Glyph::Repeat: {
        QPen pen(ink, 0.14 * s, Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QRectF ring(c.x() - 0.33 * s, c.y() - 0.33 * s, 0.66 * s, 0.66 * s);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 100 degrees and sweeping 280 ends at 380, which is 20, so an 80-degree gap
        // stays open at the upper right.
        p.drawArc(ring, 100 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // The arc's 100-degree end, where the arrowhead sits. The sine is subtracted because y
        // grows downwards: the point lies about 0.06 s left of the centre and 0.32 s above it. The
        // head points right, into the gap.
        const QPointF tip(c.x() + 0.33 * s * std::cos(100 * M_PI / 180), c.y() - 0.33 * s * std::sin(100 * M_PI / 180));
        QPainterPath head;
        head.moveTo(tip + QPointF(-0.02 * s, -0.22 * s));
        head.lineTo(tip + QPointF(0.26 * s, 0.0));
        head.lineTo(tip + QPointF(-0.02 * s, 0.22 * s));
        head.closeSubpath();
        p.drawPath(head);
        break;
    }
    case Glyph::Gear: {
        QPainterPath gear;
        const int teeth = 8;
        // The circle is cut into 16 sectors of 22.5 degrees, alternately at the outer radius (even
        // i, a tooth) and the inner one (odd i, a gap). Each sector adds a point at both of its
        // ends, so consecutive sectors share an angle and the tooth's sides run straight along a
        // radius.
        for (int i = 0; i < teeth * 2; ++i) {
            const qreal r = (i % 2 ? 0.30 : 0.42) * s;
            for (int k = 0; k < 2; ++k) {
                const qreal a = (i + k) * M_PI / teeth;
                const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
                if (i == 0 && k == 0) gear.moveTo(pt); else gear.lineTo(pt);
            }
        }
        gear.closeSubpath();
        gear.addEllipse(c, 0.14 * s, 0.14 * s);
        // With the odd-even rule the circle inside the outline becomes a hole; the winding rule
        // could fill it in.
        gear.setFillRule(Qt::OddEvenFill);
        p.drawPath(gear);
        break;
    }
    case Glyph::Chart: {
        const qreal bw = 0.18 * s, base = c.y() + 0.38 * s;
        const qreal heights[] = {0.40, 0.62, 0.80};
        // Bars stand 0.28 s apart and are 0.18 s wide, which leaves gaps of 0.10 s. They share a
        // base line and grow upwards, hence the height subtracted from the base.
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(c.x() - 0.38 * s + i * 0.28 * s, base - heights[i] * s, bw, heights[i] * s));
        break;
    }
    case Glyph::Question: {
        QFont f("Liberation Sans");
        f.setBold(true);
        f.setPixelSize(int(0.95 * s));
        p.setFont(f);
        // Text is drawn with the pen, which was switched off above for the filled shapes.
        p.setPen(ink);
        p.drawText(box, Qt::AlignCenter, "?");
        break;
    }
    case Glyph::Plus: {
        const qreal t = 0.16 * s, l = 0.72 * s;
        p.drawRect(QRectF(c.x() - l / 2, c.y() - t / 2, l, t));
        p.drawRect(QRectF(c.x() - t / 2, c.y() - l / 2, t, l));
        break;
    }
    }
}

// Works in drawn pixels throughout; the painter's scale turns them into the larger picture. The
// background goes down first, then the glyph and the caption are measured together and centred as
// one group.
QImage paintIcon(const Icon& icon) {
    QImage image = blank(icon.w * kScale, icon.h * kScale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    // The 1.5 outline is centred on this rectangle's edge and reaches 0.75 beyond it, so the inset
    // of 1.5 keeps it from being cut off at the picture's border.
    const QRectF body(1.5, 1.5, icon.w - 3.0, icon.h - 3.0);
    // The cap matters for the tall buttons: a height of 72 gives 69 * 0.32 = 22, cut to 14, while
    // a height of 34 gives 31 * 0.32 = 9.9.
    const qreal radius = std::min(body.height() * 0.32, 14.0);

    QColor top, bottom, edge, ink;
    if (icon.light) {
        top = QColor(0xF2, 0xF2, 0xF2);
        bottom = QColor(0xE0, 0xE0, 0xE0);
        edge = QColor(0xC8, 0xC8, 0xC8);
        ink = QColor(0xA8, 0xA8, 0xA8);
    } else {
        top = icon.colour.lighter(135);
        bottom = icon.colour.darker(112);
        edge = icon.colour.darker(150);
        ink = Qt::white;
    }
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(edge, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(body, radius, radius);
    if (!icon.light) {  // a soft shine on the upper half
        // The gradient fades out exactly at mid-height, where the rectangle drawn below also ends,
        // so the shine has no visible lower edge.
        QLinearGradient shine(body.topLeft(), QPointF(body.left(), body.center().y()));
        shine.setColorAt(0, QColor(255, 255, 255, 90));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shine);
        p.drawRoundedRect(body.adjusted(2, 2, -2, -body.height() / 2), radius - 2, radius - 2);
    }

    // Caption, with the glyph to its left when there is one.
    QFont font("Liberation Sans");
    font.setBold(true);
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    // A starting size that the loop below can reduce: a height of 72 starts at the cap of 26, a
    // height of 34 at int(14.26) = 14.
    qreal px = std::min(body.height() * 0.46, 26.0);
    font.setPixelSize(int(px));
    const qreal glyphSize = icon.glyph == Glyph::None ? 0 : body.height() * 0.52;
    const qreal gap = glyphSize > 0 ? body.height() * 0.18 : 0;
    // The room allowed is the body's width less 0.7 of a corner radius at each side. For "go" that
    // is 166 - 19.6 = 146.4; glyph and gap take 35.9 + 12.4, leaving about 98 for the caption. The
    // limit of 8 pixels guarantees that the loop ends, even if the caption is still too wide.
    for (;;) {  // shrink the caption until caption and glyph fit
        QFontMetricsF m(font);
        if (m.horizontalAdvance(icon.caption) + glyphSize + gap <= body.width() - 2 * radius * 0.7 ||
            font.pixelSize() <= 8)
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    // Measured again because the loop's metrics belong to its own scope, and the text must be
    // placed with the final size.
    QFontMetricsF m(font);
    const qreal textW = m.horizontalAdvance(icon.caption);
    const qreal total = glyphSize + gap + textW;
    const qreal x0 = body.center().x() - total / 2;
    if (glyphSize > 0)
        drawGlyph(p, icon.glyph, QRectF(x0, body.center().y() - glyphSize / 2, glyphSize, glyphSize), ink);
    p.setFont(font);
    if (!icon.light) {  // a faint shadow keeps white letters legible on light colours
        p.setPen(QColor(0, 0, 0, 70));
        // drawText takes the baseline, not the top. Moving it down from the middle by half of
        // ascent less descent centres the font's height: an ascent of 18 and a descent of 4 put it
        // 7 below the middle.
        p.drawText(QPointF(x0 + glyphSize + gap + 0.6, body.center().y() + (m.ascent() - m.descent()) / 2 + 0.8),
                   icon.caption);
    }
    p.setPen(ink);
    p.drawText(QPointF(x0 + glyphSize + gap, body.center().y() + (m.ascent() - m.descent()) / 2), icon.caption);
    return image;
}

// The light and coloured versions of an icon must keep the same size and caption, so that
// exchanging them on a button changes the colours alone.
void paintIcons() {
    const QColor green(0x1E, 0xA0, 0x4C), red(0xD6, 0x2C, 0x2C), amber(0xE8, 0x8A, 0x00);
    const QColor violet(0x80, 0x00, 0xFF), blue(0x1F, 0x6F, 0xD1), teal(0x12, 0x93, 0x93);
    const QColor indigo(0x4B, 0x3F, 0xC0);
    const Icon icons[] = {
        {"go", 169, 72, "START", green, Glyph::Play, false},
        {"stop", 169, 72, "STOP", red, Glyph::Stop, false},
        {"repeat", 169, 72, "REPEAT", amber, Glyph::Repeat, false},
        {"options", 137, 61, "OPTIONS", violet, Glyph::Gear, false},
        {"optionslight", 137, 61, "OPTIONS", violet, Glyph::Gear, true},
        {"results", 137, 61, "RESULTS", blue, Glyph::Chart, false},
        {"resultslight", 137, 61, "RESULTS", blue, Glyph::Chart, true},
        {"help", 113, 42, "HELP", teal, Glyph::Question, false},
        {"newtest", 169, 34, "NEW TEST", indigo, Glyph::Plus, false},
        {"play", 85, 41, "PLAY", green, Glyph::Play, false},
        {"smallstop", 85, 41, "STOP", red, Glyph::Stop, false},
    };
    for (const Icon& icon : icons) save(paintIcon(icon), icon.name);
}

// ---- marks -----------------------------------------------------------------

// Marks are drawn at their own size, one picture pixel per screen pixel.
void paintDot(const char* name, int w, int h, qreal diameter, const QColor& colour) {
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(w / 2.0, h / 2.0);
    // The gradient's centre is shifted up and left by 0.18 of the diameter, which puts the
    // highlight there and makes the dot look round.
    QRadialGradient shade(c - QPointF(diameter * 0.18, diameter * 0.18), diameter * 0.7);
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(140), 0.8));
    p.setBrush(shade);
    // The radius is half a pixel short to leave room for the outline: a 10-pixel dot gets 4.5 plus
    // 0.4 of pen, 4.9 in all, inside its 10 x 10 picture.
    p.drawEllipse(c, diameter / 2 - 0.5, diameter / 2 - 0.5);
    p.end();
    save(image, name);
}

void paintDots() {
    // bdot: centred on the tap's place on the strip's bar line (x + 8, y + 7).
    paintDot("bdot", 16, 14, 12, QColor(0x10, 0x10, 0x10));
    paintDot("bbdot", 10, 10, 10, QColor(0x10, 0x10, 0x10));
    paintDot("gdot", 10, 10, 10, QColor(0x00, 0xA0, 0x3C));
    paintDot("bldot", 10, 10, 10, QColor(0x1E, 0x64, 0xE6));
    paintDot("rdot", 10, 10, 10, QColor(0xE0, 0x1E, 0x1E));
}

// ---- notation canvas --------------------------------------------------------

// The one-line staff of the notation canvas. The engraved groups put their
// noteheads on a line whose middle lies 60 drawn pixels below their top; they
// are drawn with their top at y 100, so the line's middle is at y 160. Its
// thickness matches the engraving's line (1.5 drawn pixels).
constexpr qreal kLineY = 160.0, kLineThickness = 1.5;
constexpr qreal kStaffSpace = 10.0;  // of the engraved groups at their drawn size

// The height is fixed at kLineY, so the painter must be set to drawn pixels before the call, as
// paintCanvasBack does with its scale.
void drawStaff(QPainter& p, qreal x0, qreal x1, qreal clefX, const QColor& ink) {
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(x0, kLineY - kLineThickness / 2, x1 - x0, kLineThickness));
    // The neutral (percussion) clef: two thick bars across the line.
    const qreal barW = 0.38 * kStaffSpace, barH = 2.0 * kStaffSpace, gapW = 0.5 * kStaffSpace;
    // The bars are 3.8 wide and 20 tall, running from y 150 to 170 with the staff line through
    // their middle. With the gap of 5 the clef takes 12.6 in width.
    p.drawRect(QRectF(clefX, kLineY - barH / 2, barW, barH));
    p.drawRect(QRectF(clefX + barW + gapW, kLineY - barH / 2, barW, barH));
}

void paintCanvasBack() {
    QImage image(725 * kScale, 231 * kScale, QImage::Format_ARGB32_Premultiplied);
    // Opaque white, unlike the icons and dots, which start transparent.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    drawStaff(p, 160, 725, 180, Qt::black);
    p.end();
    save(image, "canvasback");
}

// A lark with its crest up, singing; drawn in a 100 x 100 box.
void drawLark(QPainter& p) {
    const QColor back(0x8A, 0x5A, 0x2E), belly(0xE9, 0xCF, 0x9C), dark(0x4A, 0x2C, 0x12);
    p.setPen(Qt::NoPen);
    // Tail.
    QPainterPath tail;
    tail.moveTo(30, 60);
    tail.lineTo(2, 78);
    tail.lineTo(8, 84);
    tail.lineTo(38, 68);
    tail.closeSubpath();
    p.setBrush(dark);
    p.drawPath(tail);
    // Body.
    QLinearGradient bodyFill(QPointF(50, 35), QPointF(50, 80));
    // The gradient runs from y 35 to 80, a little beyond the ellipse's 40 to 76, so the body's
    // edges show slightly mixed colours.
    bodyFill.setColorAt(0, back);
    bodyFill.setColorAt(1, belly);
    p.setBrush(bodyFill);
    p.drawEllipse(QRectF(24, 40, 54, 36));
    // Head.
    p.setBrush(back);
    p.drawEllipse(QRectF(58, 24, 26, 24));
    // Crest.
    QPainterPath crest;
    crest.moveTo(64, 28);
    crest.lineTo(62, 12);
    crest.lineTo(72, 25);
    crest.closeSubpath();
    p.setBrush(dark);
    p.drawPath(crest);
    // Open beak, singing.
    QPainterPath beak;
    beak.moveTo(82, 33);
    beak.lineTo(97, 29);
    // This point lies back between the two tips and forms the notch that opens the beak.
    beak.lineTo(84, 38);
    beak.lineTo(96, 41);
    beak.lineTo(81, 42);
    beak.closeSubpath();
    p.setBrush(QColor(0xE0, 0x9A, 0x2A));
    p.drawPath(beak);
    // Eye.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(74, 33), 3.2, 3.2);
    p.setBrush(Qt::black);
    // Shifted 0.8 forward so that the bird looks ahead; its far edge, at 2.6 from the eye's
    // centre, stays within the white's radius of 3.2.
    p.drawEllipse(QPointF(74.8, 33), 1.8, 1.8);
    // Wing, with streaks.
    QPainterPath wing;
    wing.moveTo(34, 52);
    wing.cubicTo(46, 40, 64, 44, 66, 56);
    wing.cubicTo(56, 64, 42, 66, 30, 64);
    wing.closeSubpath();
    p.setBrush(dark);
    p.drawPath(wing);
    p.setPen(QPen(back.lighter(130), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 56), QPointF(58, 52));
    p.drawLine(QPointF(38, 60), QPointF(60, 57));
    // Legs.
    p.setPen(QPen(dark, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(48, 74), QPointF(46, 90));
    p.drawLine(QPointF(58, 74), QPointF(60, 90));
    p.drawLine(QPointF(42, 90), QPointF(50, 90));
    p.drawLine(QPointF(56, 90), QPointF(64, 90));
}

// Needs the engraved groups already in the pictures folder and the fonts registered by main.
// Unlike the canvas backdrop it has one picture pixel per drawn pixel, so no scale is set.
void paintCover() {
    QImage image(725, 231, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient sky(QPointF(0, 0), QPointF(0, 231));
    sky.setColorAt(0, QColor(0xF4, 0xEC, 0xFF));
    sky.setColorAt(1, Qt::white);
    p.fillRect(image.rect(), sky);

    // The staff the lark stands on, with a bar of music flowing from it.
    const QColor staffInk(0x55, 0x40, 0x80);
    drawStaff(p, 24, 701, 40, staffInk);
    const QImage quav(out("quav")), semi(out("semi")), crot(out("crot")), trip(out("trip"));
    struct Note { const QImage* img; qreal x; };
    const Note notes[] = {{&crot, 80}, {&quav, 130}, {&semi, 200}, {&trip, 305}, {&crot, 408}};
    for (const Note& n : notes) {
        // A group that could not be read is left out, and the cover is still painted.
        if (n.img->isNull()) continue;
        QImage tinted = n.img->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tp(&tinted);
        // SourceIn replaces the colour but keeps the picture's own transparency, so the fill
        // recolours the notes without painting their background.
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(tinted.rect(), staffInk);
        tp.end();
        // A quarter of the engraved size, with the top at y 100, puts the noteheads on the staff
        // line at 160.
        p.drawImage(QRectF(n.x, 100, tinted.width() / 4.0, tinted.height() / 4.0), tinted);
    }

    // The lark, perched at the end of the line, singing up at the title.
    p.save();
    // The feet lie 90 * 1.15 = 103.5 below the bird's origin, so the origin goes to y 56.5. The
    // translation comes before the scale, which keeps it in cover pixels.
    p.translate(566, kLineY - 90 * 1.15);  // feet on the line
    p.scale(1.15, 1.15);
    drawLark(p);
    // Undoes the shift and scale, which would otherwise move and enlarge the title.
    p.restore();

    // Title.
    QFont title("Beatlark Display");
    title.setBold(true);
    title.setPixelSize(78);
    p.setFont(title);
    // The translucent shadow, 3 pixels right and down, has to be drawn before the title that
    // covers it.
    p.setPen(QColor(0x40, 0x00, 0x80, 60));
    p.drawText(QPointF(98 + 3, 86 + 3), "Beatlark");
    p.setPen(QColor(0x80, 0x00, 0xFF));
    p.drawText(QPointF(98, 86), "Beatlark");
    QFont sub("Liberation Sans");
    sub.setPixelSize(19);
    sub.setBold(true);
    sub.setLetterSpacing(QFont::PercentageSpacing, 112);
    p.setFont(sub);
    p.setPen(QColor(0x40, 0x00, 0x80));
    p.drawText(QPointF(104, 210), "read the rhythm  \u2022  tap the beat");
    p.end();
    save(image, "cover");
}

// The program's icon for desktop menus (packaging/beatlark.png, 256 x 256):
// the lark on a violet tile with a pair of quavers.
void paintProgramIcon() {
    QImage image = blank(256, 256);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient tile(QPointF(0, 0), QPointF(0, 256));
    tile.setColorAt(0, QColor(0xA0, 0x4C, 0xFF));
    tile.setColorAt(1, QColor(0x60, 0x00, 0xC8));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(24, 196, 208, 5));  // the staff line the lark stands on
    QImage quav(out("quav"));
    if (!quav.isNull()) {
        QPainter tp(&quav);
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(quav.rect(), Qt::white);
        tp.end();
        // 0.3 of the engraved size is 1.2 times the size the canvas uses.
        p.drawImage(QRectF(184, 20, quav.width() * 0.3, quav.height() * 0.3), quav);
    }
    p.save();
    // The same placing as on the cover: 196 - 148.5 = 47.5 puts the feet at 196, the top edge of
    // the white line.
    p.translate(14, 196 - 90 * 1.65);
    p.scale(1.65, 1.65);
    drawLark(p);
    p.restore();
    p.end();
    // This picture goes beside the resources folder rather than into its pictures, so it can't use
    // save(). The folder is created first because QImage does not create missing folders.
    const QString path = QDir(gResources).filePath("../packaging/beatlark.png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%-12s %d x %d\n", "beatlark", image.width(), image.height());
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the application object is built, which is when Qt picks its platform.
    // With "offscreen" the program needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application is built, because Qt removes the options it recognises from
    // argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: paint_pictures <resources folder>\n");
        return 2;
    }
    gResources = QDir(argv[1]).absolutePath();
    // Fonts have to be registered before any text is measured or drawn. A font that fails to load
    // is reported but does not stop the run; Qt then substitutes another, and the captions may
    // differ.
    for (const QString& file : QDir(gResources + "/fonts").entryList({"*.ttf", "*.otf"}))
        if (QFontDatabase::addApplicationFont(gResources + "/fonts/" + file) < 0)
            std::fprintf(stderr, "cannot load font %s\n", qPrintable(file));
    paintIcons();
    paintDots();
    paintCanvasBack();
    paintCover();
    paintProgramIcon();
    return 0;
}
