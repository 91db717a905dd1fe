// The form's font names resolve to the bundled free fonts.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include "resources/Resources.h"

namespace {

struct FontCase {
    const char* name;  // as a form names it
    const char* family;
    bool bold, italic;  // of formFont(name) without asking for bold
};

const FontCase kFonts[] = {
    {"Arial", "Liberation Sans", false, false},
    {"Arial Bold", "Liberation Sans", true, false},
    {"Arial Bold Italic", "Liberation Sans", true, true},
    {"Helvetica", "Liberation Sans", false, false},
    {"System", "Liberation Sans", false, false},
    {"Cooper Black", "Beatlark Display", true, false},
    {"cooper black", "Beatlark Display", true, false},
};

TEST(Fonts, FormNamesResolveToTheBundledFonts) {
    res::installFonts();
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(c.name);
        // A plain QFont of the name, as a graphics context makes it.
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(c.name))).family(), c.family);
        const QFont form = res::formFont(QString::fromLatin1(c.name), 14);
        const QFontInfo shown(form);
        EXPECT_EQ(shown.family(), c.family);
        EXPECT_EQ(shown.bold(), c.bold);
        EXPECT_EQ(shown.italic(), c.italic);
        EXPECT_EQ(form.pointSizeF(), 14);
    }
}

// How much ink a line of text in the font takes.
long inkOf(QFont font) {
    QImage img(400, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    font.setPixelSize(30);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(10, 40, QStringLiteral("Perfect Hits"));
    p.end();
    long ink = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ink += 255 - qGray(img.pixel(x, y));
    return ink;
}

TEST(Fonts, CooperBlackIsHeavyEvenWhereAPlainFontIsAskedFor) {
    res::installFonts();
    QFont plain("cooper black"), bold("Cooper Black");
    bold.setBold(true);
    EXPECT_EQ(QFontInfo(plain).styleName(), "Bold");
    EXPECT_EQ(inkOf(plain), inkOf(bold));
    EXPECT_GT(inkOf(plain), inkOf(QFont("Arial")) * 11 / 10);
}

}  // namespace
