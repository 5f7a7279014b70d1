#include "ui/translations/QtTexts.h"

#include <QCoreApplication>
#include <QTranslator>

QTranslator* InstallQtTexts(QCoreApplication& application) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Loaded by its file name rather than by the locale's language, so that an English or a
    // German desktop gets the same texts as a Romanian one.
    auto* catalogue = new QTranslator(&application);
    if (!catalogue->load(QStringLiteral(":/translations/qt_ro.qm"))) {
        delete catalogue;
        return nullptr;
    }
    QCoreApplication::installTranslator(catalogue);
    return catalogue;
}
