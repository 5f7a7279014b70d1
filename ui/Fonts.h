#pragma once
// Fonts by the names the windows were designed with. Where a face is missing, as most of these
// old Windows faces are on Linux, a readable face of the same kind stands in for it.

#include <QFont>
#include <QString>

enum class TFontStyle { Regular, Bold, Italic };

QFont DesignFont(const QString& family, int pixelSize, TFontStyle style = TFontStyle::Regular);

// The face that stands for a designed one on this system: the face itself when it is installed,
// else the first installed stand-in of its kind ("Serif" and "Sans Serif" name the two kinds).
QString InstalledFace(const QString& family);
