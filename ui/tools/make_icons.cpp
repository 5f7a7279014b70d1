// Draws the program's icon for the desktop, an address book, as PNG files in the icon theme's
// layout: FOLDER/<n>x<n>/apps/NAME.png for each size given. The build runs it so that the icons
// come from this drawing and from no picture file. It paints on plain images and needs no
// display.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <array>
#include <iostream>

namespace {

const QColor kOutline(0x40, 0x1c, 0x12);
const QColor kCover(0xa0, 0x2c, 0x24);
const QColor kPaper(0xfd, 0xfb, 0xf3);
const std::array<QColor, 4> kTabs = {QColor(0xf2, 0xc2, 0x3a), QColor(0x6c, 0xc0, 0x4a),
                                     QColor(0x4a, 0xb0, 0xd8), QColor(0xd8, 0x5a, 0xa8)};

// Outlines grow with the picture but never get thinner than one pixel, so the small sizes keep
// a clear edge.
void Outlined(QPainter& p, qreal unitsWide, qreal pixelsPerUnit, const QBrush& fill) {
    const qreal width = std::max(unitsWide, 1.0 / pixelsPerUnit);
    p.setPen(QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
}

// The book is drawn in a box of 100 x 100 units: the pages at the right edge with coloured index
// tabs, the cover with a label, and the rings of the binding on the left.
void DrawAddressBook(QPainter& p, int size) {
    const qreal scale = size / 100.0;
    p.scale(scale, scale);
    Outlined(p, 3, scale, kPaper);
    p.drawRoundedRect(QRectF(24, 8, 66, 86), 5, 5);
    for (int i = 0; i < int(kTabs.size()); ++i) {
        Outlined(p, 3, scale, kTabs[i]);
        p.drawRoundedRect(QRectF(74, 14 + i * 20, 22, 14), 4, 4);
    }
    Outlined(p, 3, scale, kCover);
    p.drawRoundedRect(QRectF(14, 4, 70, 88), 6, 6);
    Outlined(p, 3, scale, kPaper);
    p.drawRect(QRectF(36, 18, 38, 24));
    if (size >= 32) {
        Outlined(p, 3, scale, Qt::NoBrush);
        for (qreal y : {26, 34}) {
            p.drawLine(QPointF(42, y), QPointF(68, y));
        }
    }
    Outlined(p, 4, scale, Qt::NoBrush);
    for (int i = 0; i < 5; ++i) {
        p.drawArc(QRectF(8, 12 + i * 16, 14, 10), 40 * 16, 280 * 16);
    }
}

QImage Icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawAddressBook(painter, size);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: make_icons FOLDER NAME SIZE...\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0) {
            std::cerr << "make_icons: not a size: " << argv[i] << "\n";
            return 2;
        }
        const QString apps = QString("%1x%1/apps").arg(size);
        const QString path = folder.filePath(apps + "/" + name + ".png");
        if (!folder.mkpath(apps) || !Icon(size).save(path, "PNG")) {
            std::cerr << "make_icons: cannot write " << path.toStdString() << "\n";
            return 1;
        }
    }
    return 0;
}
