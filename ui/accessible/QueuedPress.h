#pragma once
// Presses a button or a menu entry from the event loop, once the screen reader's call has been
// answered: the command it runs may open a modal box, whose own event loop would hold that call
// until the box closes. A target that is gone or disabled by then is not pressed. It does not
// decide which presses go this way; the interfaces that use it do.

#include <QMetaObject>
#include <QPointer>

template <typename Target>
void QueuePress(Target* target, void (Target::*press)()) {
    const QPointer<Target> guarded = target;
    QMetaObject::invokeMethod(
        target,
        [guarded, press] {
            if (guarded != nullptr && guarded->isEnabled()) {
                (guarded.data()->*press)();
            }
        },
        Qt::QueuedConnection);
}
