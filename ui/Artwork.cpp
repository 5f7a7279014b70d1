/*
 * Wraps the embedded pixels in a QImage, from which the pixmaps and the multi-size window icon are
 * made.
 */
#include "ui/Artwork.h"

#include "ui/EmbeddedPictures.h"

QImage EmbeddedImage(TPicture picture) {
    const TPictureData& data = kPictureData[static_cast<int>(picture)];
    QImage image(data.Bits, data.Width, data.Height, data.BytesPerLine,
                 static_cast<QImage::Format>(data.Format));
    // Indexed pixels need their colour table to mean anything; a picture with a ColourCount of 0
    // goes without one.
    if (data.ColourCount > 0) {
        image.setColorTable(QList<QRgb>(data.Colours, data.Colours + data.ColourCount));
    }
    return image;
}

namespace Artwork {

QPixmap Picture(TPicture picture) {
    return QPixmap::fromImage(EmbeddedImage(picture));
}

QIcon WindowIcon() {
    QIcon icon;
    for (const TPicture size : {TPicture::Book32, TPicture::Book20, TPicture::Book16}) {
        icon.addPixmap(Picture(size));
    }
    return icon;
}

}  // namespace Artwork
