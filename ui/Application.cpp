/*
 * Applies the program-wide settings in one call, so that windows made afterwards start out with
 * them.
 */
#include "ui/Application.h"

#include <QApplication>
#include <QStyleFactory>

#include "ui/AppTitle.h"
#include "ui/ClassicStyle.h"
#include "ui/accessible/AccessibleFactory.h"
#include "ui/translations/QtTexts.h"

void SetUpApplication(QApplication& application) {
    const QString title = ApplicationTitle(QCoreApplication::applicationFilePath());
    QApplication::setApplicationName(title);
    QGuiApplication::setDesktopFileName("ro.varnel.Quillo");
    // Null when Qt lacks this style; the default one then stays. The proxy owns `classic`, the
    // application the proxy.
    if (QStyle* classic = QStyleFactory::create("Windows")) {
        application.setStyle(new TClassicStyle(classic));
    }
    InstallAccessibleInterfaces();
    InstallQtTexts(application);
}
