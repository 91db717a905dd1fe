// Draws the pictures the way the program shows them, for a person to look at:
// a contact sheet of all 56, and the 25 rhythm groups on canvasback as the
// notation canvas draws a page. The sheets are written to the folder named by
// BEATLARK_SHEET_DIR when it is set; the checks run either way.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <set>

#include "notation/NotationDrawing.h"
#include "notation/RhythmGroups.h"
#include "platform/ui/Graphics.h"
#include "resources/Resources.h"

namespace {

void keep(const QImage& sheet, const char* file) {
    const QString dir = qEnvironmentVariable("BEATLARK_SHEET_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    EXPECT_TRUE(sheet.save(QDir(dir).filePath(file)));
}

// The 25 pictures in catalogue order, each once.
std::vector<const notation::RhythmGroup*> distinctGroups() {
    std::vector<const notation::RhythmGroup*> out;
    std::set<QString> seen;
    for (int n = 0; n < notation::kGroupCount; ++n) {
        const auto& g = notation::rhythmGroup(n);
        if (seen.insert(g.picture).second) out.push_back(&g);
    }
    return out;
}

// One page of the notation canvas: the backdrop, then the groups at the pen.
QImage page(const std::vector<const notation::RhythmGroup*>& groups, qreal dpr) {
    QImage canvas(QSize(725, 231) * dpr, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(QPointF(0, 0), *res::canvasback());  // as the canvas draws its backdrop
    ui::Graphics g;
    std::int64_t xpos = 0;
    for (const auto* group : groups) {
        notation::drawGroup(g, res::picture(group->picture), xpos, 0.25);
        xpos = notation::advancePen(xpos, group->notespace, 0.25);
    }
    ui::replay(g.ops(), painter);
    return canvas;
}

QImage stack(const std::vector<QImage>& pages, int gap) {
    const qreal dpr = pages.front().devicePixelRatio();
    const QSize one = pages.front().size();
    QImage sheet(one.width(), int(pages.size()) * (one.height() + gap * dpr), QImage::Format_RGB32);
    sheet.fill(QColor(0x90, 0x90, 0x90));
    QPainter p(&sheet);
    for (std::size_t i = 0; i < pages.size(); ++i)
        p.drawImage(QRect(QPoint(0, int(i * (one.height() + gap * dpr))), one), pages[i]);
    return sheet;
}

TEST(Sheets, TheRhythmGroupsOnTheNotationCanvas) {
    const auto groups = distinctGroups();
    ASSERT_EQ(groups.size(), 25u);
    for (qreal dpr : {1.0, 2.0}) {
        std::vector<QImage> pages;
        for (std::size_t i = 0; i < groups.size(); i += 4)
            pages.push_back(page({groups.begin() + i, groups.begin() + std::min(i + 4, groups.size())}, dpr));
        // A page of every group on its own, four beats long, shows its spacing.
        keep(stack(pages, 6), dpr == 1.0 ? "groups-on-canvas.png" : "groups-on-canvas@2x.png");
    }
    std::vector<QImage> bars;
    for (const auto* g : groups) {
        bars.push_back(page({g, g, g, g}, 1.0));
        // Where a beat begins with a note, its head is drawn across the
        // backdrop's staff line (y 160): dark just above and below it too.
        if (g->onsets.empty() || g->onsets.front() != 0) continue;
        const QImage& bar = bars.back();
        std::int64_t xpos = 0;
        for (int beat = 0; beat < 4; ++beat) {
            const int x = int(notation::kFirstGroupX + xpos) + 4;
            SCOPED_TRACE(std::string(g->picture) + " beat " + std::to_string(beat));
            if (x < bar.width()) {
                EXPECT_LT(qGray(bar.pixel(x, 157)), 100);
                EXPECT_LT(qGray(bar.pixel(x, 163)), 100);
            }
            xpos = notation::advancePen(xpos, g->notespace, 0.25);
        }
    }
    keep(stack(bars, 4), "groups-repeated.png");
}

TEST(Sheets, AllPicturesAtTheirDrawnSize) {
    const std::set<QString> groups = [] {
        std::set<QString> s;
        for (const auto* g : distinctGroups()) s.insert(g->picture);
        return s;
    }();
    // Groups at a quarter of their size, everything else at its own size,
    // laid out left to right in rows, each with its name and size below.
    const int sheetW = 1540, pad = 14, labelH = 22;
    struct Item { QString name; const Picture* pic; QSizeF size; QPointF at; };
    std::vector<Item> items;
    qreal x = pad, y = pad, rowH = 0;
    for (const QString& name : res::pictureNames()) {
        const Picture* pic = res::picture(name);
        ASSERT_NE(pic, nullptr) << name.toStdString();
        const QSizeF size = groups.count(name) ? QSizeF(pic->size()) * 0.25 : pic->deviceIndependentSize();
        const qreal cellW = std::max<qreal>(size.width(), 110) + pad;
        if (x + cellW > sheetW) x = pad, y += rowH + labelH + pad, rowH = 0;
        items.push_back({name, pic, size, QPointF(x + (cellW - pad - size.width()) / 2, y)});
        x += cellW;
        rowH = std::max(rowH, size.height());
    }
    QImage sheet(sheetW, int(y + rowH + labelH + pad), QImage::Format_RGB32);
    sheet.fill(QColor(0xD8, 0xD8, 0xD8));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont label("Liberation Sans");
    label.setPixelSize(12);
    p.setFont(label);
    for (const Item& it : items) {
        const QRectF at(it.at, it.size);
        p.fillRect(at, Qt::white);
        p.drawImage(at, *it.pic);
        p.setPen(Qt::black);
        p.drawText(QRectF(at.center().x() - 80, at.bottom() + 3, 160, labelH - 4), Qt::AlignCenter,
                   QStringLiteral("%1 %2x%3").arg(it.name).arg(it.size.width()).arg(it.size.height()));
    }
    keep(sheet, "all-pictures.png");
}

}  // namespace
