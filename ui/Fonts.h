#pragma once
// Fonts by the names the windows were designed with. Where a face is missing, as most of these
// old Windows faces are on Linux, a readable face of the same kind stands in for it.

#include <QFont>
#include <QString>

enum class TFontStyle { Regular, Bold, Italic };

QFont DesignFont(const QString& family, int pixelSize, TFontStyle style = TFontStyle::Regular);
