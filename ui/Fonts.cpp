#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <algorithm>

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
        {"Sans Serif", kSans},
        {"Serif", kSerif},
    };
    return table;
}

// Looked through, not hashed: the program asks for a handful of faces, and building a set of
// every installed family would cost more than those look-ups.
const QStringList& InstalledFamilies() {
    static const QStringList families = QFontDatabase::families();
    return families;
}

}  // namespace

// Asking Qt for a face it lacks makes it search the system's fallbacks for every size and
// weight, which is slow at start-up; resolving the name once avoids that.
QString InstalledFace(const QString& family) {
    static QHash<QString, QString> resolved;
    const auto known = resolved.constFind(family);
    if (known != resolved.constEnd()) {
        return known.value();
    }
    QString face = family;
    if (!InstalledFamilies().contains(family)) {
        const QStringList standIns = StandIns().value(family, kSans);
        const auto installed = std::find_if(standIns.begin(), standIns.end(), [](const QString& f) {
            return InstalledFamilies().contains(f);
        });
        face = installed != standIns.end() ? *installed : standIns.front();
    }
    resolved.insert(family, face);
    return face;
}

QFont DesignFont(const QString& family, int pixelSize, TFontStyle style) {
    QFont font;
    font.setFamily(InstalledFace(family));
    font.setPixelSize(pixelSize);
    font.setBold(style == TFontStyle::Bold);
    font.setItalic(style == TFontStyle::Italic);
    return font;
}
