#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

// Runs the event loop, so that the window's timers tick, until done or a generous limit;
// whether it is done.
template <typename Pred>
bool RunUntil(Pred done, int limitMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return done();
}
