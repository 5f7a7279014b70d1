#include "ui/Artwork.h"

#include "ui/EmbeddedPictures.h"

namespace {

QPixmap Shown(TPicture picture) {
    return QPixmap::fromImage(EmbeddedImage(picture));
}

}  // namespace

QImage EmbeddedImage(TPicture picture) {
    const TPictureData& data = kPictureData[static_cast<int>(picture)];
    QImage image(data.Bits, data.Width, data.Height, data.BytesPerLine,
                 static_cast<QImage::Format>(data.Format));
    if (data.ColourCount > 0) {
        image.setColorTable(QList<QRgb>(data.Colours, data.Colours + data.ColourCount));
    }
    return image;
}

namespace Artwork {

QPixmap MainPicture() {
    return Shown(TPicture::MainPicture);
}
QPixmap ResultsIcon() {
    return Shown(TPicture::ResultsIcon);
}
QPixmap ReadmePicture() {
    return Shown(TPicture::ReadmePicture);
}
QPixmap SearchPicture() {
    return Shown(TPicture::SearchPicture);
}
QPixmap ErasePicture() {
    return Shown(TPicture::ErasePicture);
}
QPixmap AboutPicture() {
    return Shown(TPicture::AboutPicture);
}
QPixmap AddNumberGlyph() {
    return Shown(TPicture::AddNumberGlyph);
}
QPixmap EraseDatabaseGlyph() {
    return Shown(TPicture::EraseDatabaseGlyph);
}
QPixmap SearchSurnameGlyph() {
    return Shown(TPicture::SearchSurnameGlyph);
}
QPixmap SearchGivenNameGlyph() {
    return Shown(TPicture::SearchGivenNameGlyph);
}
QPixmap ShowDatabaseGlyph() {
    return Shown(TPicture::ShowDatabaseGlyph);
}
QPixmap ShowCalendarGlyph() {
    return Shown(TPicture::ShowCalendarGlyph);
}
QPixmap ExitGlyph() {
    return Shown(TPicture::ExitGlyph);
}

QIcon WindowIcon() {
    QIcon icon;
    for (const TPicture size : {TPicture::Book32, TPicture::Book20, TPicture::Book16}) {
        icon.addPixmap(Shown(size));
    }
    return icon;
}

}  // namespace Artwork
