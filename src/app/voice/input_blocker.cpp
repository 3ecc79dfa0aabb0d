#include "voice/input_blocker.h"

#include <QCoreApplication>

namespace morvantide {

InputBlocker::InputBlocker() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

InputBlocker::~InputBlocker() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

// Mouse, wheel, key, touch, tablet, gesture and context-menu events are input events; shortcuts
// and input-method text arrive apart from them.
bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (event->isInputEvent() || event->type() == QEvent::Shortcut ||
        event->type() == QEvent::InputMethod) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace morvantide
