// Draws the program's pictures and writes them, as their pixels, into a C++ source file that
// the program is built with (EmbeddedPictures.h), so that the program shows them without
// drawing them. The build runs it; it paints on plain images and needs no display.
//   make_pictures OUTPUT.cpp
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ui/EmbeddedPictures.h"
#include "ui/PictureDrawing.h"

namespace {

void WriteBytes(std::ostream& out, const unsigned char* bytes, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) {
        out << (i % 24 == 0 ? "\n   " : "") << ' ' << static_cast<unsigned>(bytes[i]) << ',';
    }
    out << '\n';
}

// Qt's notes about the session it runs in (no runtime folder, no display) are no concern of a
// build step; its errors still show.
void OnlyErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << "make_pictures: " << message.toStdString() << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(OnlyErrors);
    if (argc != 2) {
        std::cerr << "usage: make_pictures OUTPUT.cpp\n";
        return 2;
    }
    // The pictures' texts need Qt's fonts, which need an application, which needs a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);

    std::ostringstream out;
    out << "// Written by make_pictures at build time: the program's pictures as drawn.\n"
        << "#include \"ui/EmbeddedPictures.h\"\n\nnamespace {\n";
    std::ostringstream table;
    table << "\n}  // namespace\n\nconst TPictureData kPictureData[kPictureCount] = {\n";
    for (int i = 0; i < kPictureCount; ++i) {
        const QImage image = PictureDrawing::Draw(static_cast<TPicture>(i));
        if (image.isNull()) {
            std::cerr << "make_pictures: picture " << i << " was not drawn\n";
            return 1;
        }
        out << "\nconst unsigned char kBits" << i << "[] = {";
        WriteBytes(out, image.constBits(), image.sizeInBytes());
        out << "};\n";
        const QList<QRgb> colours = image.colorTable();
        if (!colours.isEmpty()) {
            out << "const unsigned int kColours" << i << "[] = {";
            for (const QRgb colour : colours) {
                out << ' ' << colour << "u,";
            }
            out << "};\n";
        }
        table << "    {" << image.width() << ", " << image.height() << ", " << image.bytesPerLine()
              << ", " << static_cast<int>(image.format()) << ", kBits" << i << ", "
              << (colours.isEmpty() ? "nullptr" : "kColours" + std::to_string(i)) << ", "
              << colours.size() << "},\n";
    }
    table << "};\n";

    // Written whole or not at all, so that a failed run leaves no half file for the next build.
    const std::string path = argv[1];
    const std::string temporary = path + ".part";
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << out.str() << table.str();
    file.close();
    if (!file || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << "make_pictures: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}
