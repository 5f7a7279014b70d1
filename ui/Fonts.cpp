#include "Fonts.h"

#include <QHash>
#include <QStringList>

namespace {

const QStringList kSans = {"Liberation Sans", "DejaVu Sans", "Sans Serif"};
const QStringList kSerif = {"Liberation Serif", "DejaVu Serif", "Serif"};
const QStringList kWide = {"DejaVu Sans", "Liberation Sans", "Sans Serif"};

// The kind of face each designed font is, so that its stand-in looks alike.
const QHash<QString, QStringList>& StandIns() {
    static const QHash<QString, QStringList> table = {
        {"MS Sans Serif", kSans},
        {"Swis721 LtEx BT", kWide},
        {"Swis721 Ex BT", kWide},
        {"Simplex", kSans},
        {"Times New Roman Special G1", kSerif},
        {"PanRoman", kSerif},
        {"ScriptC", kSerif},
    };
    return table;
}

}  // namespace

QFont DesignFont(const QString& family, int pixelSize, TFontStyle style) {
    QFont font;
    font.setFamilies(QStringList{family} + StandIns().value(family, kSans));
    font.setPixelSize(pixelSize);
    font.setBold(style == TFontStyle::Bold);
    font.setItalic(style == TFontStyle::Italic);
    return font;
}
