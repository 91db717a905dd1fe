// The toolkit layer's controls as Qt draws them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "platform/ui/Controls.h"

namespace {

TEST(PictureButtonTest, ShowsItsPictureAsItIsWhetherEnabledOrNot) {
    // A light grey picture, as the dimmed states of the window buttons are.
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(QColor(0xE1, 0xE1, 0xE1));
    ui::PictureButton button;
    button.resize(68, 68);
    button.setIcon(&picture);
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        button.setEnabled(enabled);
        const QImage shown = button.grab().toImage();
        EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)).name().toStdString(), "#e1e1e1");
        EXPECT_EQ(QColor(shown.pixel(10, 10)).name().toStdString(), "#e1e1e1");
    }
    EXPECT_EQ(button.Icon(), &picture);
}

}  // namespace
