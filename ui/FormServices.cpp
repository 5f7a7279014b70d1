/*
 * Completes a set of services: whatever the caller supplied stays, and each gap gets the real one.
 */
#include "ui/FormServices.h"

#include "media/SdlAudioDevice.h"
#include "ui/LoggingMessageBoxes.h"

TFormServices WithRealServices(TFormServices services, QWidget* window) {
    if (!services.Audio) {
        services.Audio = std::make_unique<SdlAudioDevice>();
    }
    if (!services.Boxes) {
        services.Boxes = std::make_unique<TQtMessageBoxes>(window);
    }
    if (!services.MessageLog.isEmpty()) {
        // Comes after the boxes are filled in, since the wrapper takes over whichever boxes are
        // there.
        services.Boxes =
            std::make_unique<TLoggingMessageBoxes>(services.MessageLog, std::move(services.Boxes));
        // With the path cleared, passing the result through here again does not wrap twice and log
        // each message double.
        services.MessageLog.clear();
    }
    if (!services.ColorChooser) {
        services.ColorChooser = std::make_unique<TQtColorChooser>();
    }
    if (!services.TimeFormat) {
        services.TimeFormat = &TLongTimeFormat::FromLocale;
    }
    if (!services.Clock) {
        services.Clock = &QDateTime::currentDateTime;
    }
    if (services.Files == nullptr) {
        services.Files = &FileSystem::Default();
    }
    return services;
}
