// The program's style draws what Qt's Windows style draws: the menu bar's overflow arrows,
// which it reads only when they are first asked for, give the Windows style's own pictures at
// every size and scale, and every other picture of the style is the Windows style's.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QStyleFactory>
#include <memory>

#include "ui/ClassicStyle.h"

namespace {

QImage Picture(const QIcon& icon, int extent, qreal scale) {
    return icon.pixmap(QSize(extent, extent), scale).toImage();
}

TEST(ClassicStyle, GivesTheWindowsStylesPictures) {
    const std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
    ASSERT_NE(windows, nullptr);
    TClassicStyle classic(QStyleFactory::create("Windows"));
    for (const auto which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxInformation}) {
        SCOPED_TRACE(static_cast<int>(which));
        const QIcon expected = windows->standardIcon(which);
        const QIcon icon = classic.standardIcon(which);
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
        for (const int extent : {8, 16, 32}) {
            EXPECT_EQ(icon.actualSize(QSize(extent, extent)),
                      expected.actualSize(QSize(extent, extent)))
                << extent;
            for (const qreal scale : {1.0, 2.0}) {
                const QImage picture = Picture(icon, extent, scale);
                EXPECT_FALSE(picture.isNull()) << extent << " at " << scale;
                EXPECT_EQ(picture, Picture(expected, extent, scale)) << extent << " at " << scale;
            }
        }
        // A copy of the icon, as a button keeps it, draws the same.
        const QIcon copy = icon;
        EXPECT_EQ(Picture(copy, 16, 1.0), Picture(expected, 16, 1.0));
    }
}

}  // namespace
