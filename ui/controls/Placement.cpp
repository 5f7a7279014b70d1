#include "ui/controls/Placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

QPoint PlacedTopLeft(QSize frame, const QRect& available) {
    QRect placed(QPoint(0, 0), frame);
    placed.moveCenter(available.center());
    // A frame that fits stays centred, as these maxima change nothing for it.
    return {std::max(placed.left(), available.left()), std::max(placed.top(), available.top())};
}

void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = window->screen()) {
        window->move(PlacedTopLeft(window->frameGeometry().size(), screen->availableGeometry()));
    }
}
