#include "support/GuiTestHelpers.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace GuiTestHelpers {

void WhenModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start(10);
}

} // namespace GuiTestHelpers
