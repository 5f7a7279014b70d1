// Draws the program's icon for the desktop, the window icon's address book, as PNG files in the
// icon theme's layout: FOLDER/<n>x<n>/apps/NAME.png for each size given. The build runs it so
// that the icons come from our drawing and from no picture file. It paints on plain images and
// needs no display.
#include <QDir>
#include <QString>
#include <iostream>

#include "ui/PictureDrawing.h"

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
        if (!folder.mkpath(apps) || !PictureDrawing::BookPicture(size).save(path, "PNG")) {
            std::cerr << "make_icons: cannot write " << path.toStdString() << "\n";
            return 1;
        }
    }
    return 0;
}
