// For tests of the Qt program: waiting with the event loop running.
#pragma once

#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace ringvaka::test {

// Runs the event loop until the condition holds or the time is up.
inline bool wait_for(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(5);
    }
    return true;
}

}  // namespace ringvaka::test
