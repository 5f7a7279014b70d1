#pragma once
// The look the program's windows were designed for: Qt's classic Windows style, unchanged but
// for when one picture is read. The arrow a menu bar shows when its items do not fit is read
// from the style's files when it is first drawn, not when the menu bar is made: reading it makes
// Qt look through its image plugins, which costs the start-up millions of instructions for a
// button that a window of the designed size never shows. It draws nothing of its own.

#include <QProxyStyle>

class TClassicStyle : public QProxyStyle {
    Q_OBJECT

  public:
    // Takes `classic`, the Windows style, over.
    explicit TClassicStyle(QStyle* classic);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
