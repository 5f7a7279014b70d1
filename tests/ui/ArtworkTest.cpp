// The program's own pictures: each at its size, not blank, the 16-colour ones in the VGA
// colours only; the about picture's transparency, the two search glyphs, the icon's sizes.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QSet>
#include <ios>
#include <string>

#include "ui/Artwork.h"
#include "ui/EmbeddedPictures.h"
#include "ui/PictureDrawing.h"

namespace {

// One row of the table below. The name becomes the last part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct PictureCase {
    const char* name;
    TPicture picture;
    QSize size;
    bool sixteenColours;
};

class ArtworkTest : public testing::TestWithParam<PictureCase> {};

// The standard VGA colours and full transparency.
bool IsVgaColour(QRgb pixel) {
    // The values are 0xAARRGGBB and fully opaque. A pixel with alpha 0 passes whatever its colour
    // bits are, while a half-transparent one fails even if its colour is in the set.
    static const QSet<QRgb> Vga = {0xff000000, 0xff800000, 0xff008000, 0xff808000,
                                   0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
                                   0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                                   0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
    return qAlpha(pixel) == 0 || Vga.contains(pixel);
}

TEST_P(ArtworkTest, HasItsSizeAndIsNotBlank) {
    const QImage image =
        Artwork::Picture(GetParam().picture).toImage().convertToFormat(QImage::Format_ARGB32);
    // A wrong size ends the test here, before any pixel is looked at.
    ASSERT_EQ(image.size(), GetParam().size);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
            if (GetParam().sixteenColours) {
                // ASSERT stops at the first wrong pixel; with EXPECT a bad main picture could
                // print up to 235 x 86 = 20210 messages.
                ASSERT_TRUE(IsVgaColour(image.pixel(x, y)))
                    << "pixel " << x << "," << y << " is " << std::hex << image.pixel(x, y);
            }
        }
    }
    // An empty or single-colour picture gives one distinct value. Three asks for at least two more
    // beside the background, and full transparency counts as a value too.
    EXPECT_GE(colours.size(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ArtworkTest,
    testing::Values(PictureCase{"main_picture", TPicture::MainPicture, {235, 86}, true},
                    PictureCase{"results_icon", TPicture::ResultsIcon, {32, 32}, true},
                    PictureCase{"read_me", TPicture::ReadmePicture, {54, 32}, false},
                    PictureCase{"search", TPicture::SearchPicture, {40, 30}, false},
                    PictureCase{"erase", TPicture::ErasePicture, {30, 32}, false},
                    PictureCase{"about", TPicture::AboutPicture, {174, 94}, false},
                    PictureCase{"add_number", TPicture::AddNumberGlyph, {28, 24}, false},
                    PictureCase{"erase_database", TPicture::EraseDatabaseGlyph, {16, 16}, false},
                    PictureCase{"search_surname", TPicture::SearchSurnameGlyph, {16, 16}, false},
                    PictureCase{
                        "search_given_name", TPicture::SearchGivenNameGlyph, {16, 16}, false},
                    PictureCase{"show_database", TPicture::ShowDatabaseGlyph, {16, 16}, false},
                    PictureCase{"show_calendar", TPicture::ShowCalendarGlyph, {18, 17}, false},
                    PictureCase{"exit", TPicture::ExitGlyph, {16, 16}, false}),
    [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST(ArtworkExtrasTest, AboutPictureHasATransparentBackground) {
    const QImage image = Artwork::Picture(TPicture::AboutPicture).toImage();
    // An image without an alpha channel reports alpha 255 for its pixels, so this check names the
    // cause before the corners are tested.
    ASSERT_TRUE(image.hasAlphaChannel());
    // The picture is 174 by 94, so its last column is 173 and its last row 93.
    for (const QPoint corner : {QPoint(0, 0), QPoint(173, 0), QPoint(0, 93), QPoint(173, 93)}) {
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
}

TEST(ArtworkExtrasTest, SearchGlyphsDiffer) {
    EXPECT_NE(Artwork::Picture(TPicture::SearchSurnameGlyph).toImage(),
              Artwork::Picture(TPicture::SearchGivenNameGlyph).toImage());
}

TEST(ArtworkExtrasTest, WindowIconHasThreeSizes) {
    const QIcon icon = Artwork::WindowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {32, 20, 16}) {
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
        // QIcon does not enlarge a picture to meet a request, so a full-size result needs one at
        // least that large.
        EXPECT_EQ(icon.pixmap(side).size(), QSize(side, side));
    }
}

// The program shows the pictures the build drew: each is, pixel for pixel and in its format and
// colours, what the drawing gives on this machine, and what the program shows of it is that
// drawing shown.
TEST(ArtworkExtrasTest, EveryKeptPictureIsItsDrawing) {
    // The index is cast straight to TPicture, so the enumerators must run from 0 without gaps.
    for (int i = 0; i < kPictureCount; ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        const QImage drawn = PictureDrawing::Draw(static_cast<TPicture>(i));
        const QImage kept = EmbeddedImage(static_cast<TPicture>(i));
        // Two null images compare equal, so a failed drawing has to be ruled out first.
        ASSERT_FALSE(drawn.isNull());
        // Format and colour table are compared separately, because image equality is about the
        // colours shown, which two differently ordered tables can share.
        EXPECT_EQ(kept.format(), drawn.format());
        EXPECT_EQ(kept.colorTable(), drawn.colorTable());
        EXPECT_TRUE(kept == drawn);
    }
    // The drawing goes through a pixmap and back, so both sides have had the same conversion
    // before they are compared.
    EXPECT_EQ(Artwork::Picture(TPicture::MainPicture).toImage(),
              QPixmap::fromImage(PictureDrawing::MainPicture()).toImage());
    EXPECT_EQ(Artwork::WindowIcon().pixmap(20).toImage(),
              QPixmap::fromImage(PictureDrawing::BookPicture(20)).toImage());
}

}  // namespace
