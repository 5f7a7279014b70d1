/*
 * Answers a name query with a fixed text while the widget's own accessible name is empty; other
 * queries go to Qt's widget interface.
 */
#include "ui/accessible/SizeGripAccessible.h"

#include <QWidget>

namespace {

const char* const kGripName = "Redimensionare";

}  // namespace

TSizeGripAccessible::TSizeGripAccessible(QWidget* grip)
    : QAccessibleWidget(grip, QAccessible::Grip) {}

QString TSizeGripAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        return kGripName;
    }
    return QAccessibleWidget::text(t);
}
