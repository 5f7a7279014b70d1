/*
 * Cuts the title out of the path by position; without a slash, lastIndexOf() gives -1 and the
 * whole string is kept.
 */
#include "ui/AppTitle.h"

QString ApplicationTitle(const QString& programPath) {
    QString name = programPath.mid(programPath.lastIndexOf('/') + 1);
    name.truncate(name.indexOf('.') < 0 ? name.size() : name.indexOf('.'));
    return name.left(1) + name.mid(1).toLower();
}
