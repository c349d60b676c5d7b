#include "gui/app/qt_pump_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

void QtPumpPort::PumpFor(uint32_t ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < static_cast<qint64>(ms)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Without pending events processEvents returns at once; yield a moment instead of spinning.
        QThread::msleep(1);
    }
}
