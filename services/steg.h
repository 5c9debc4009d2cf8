// Continue-on-error, the program's one way of swallowing a failure: a step
// that fails is skipped silently and the caller goes on with its next step;
// an event's handler run as a step never unwinds into the window system's
// event loop. A fault of the program itself is not a failed step: it is
// reported (and fails the tests) before the step is skipped. The forms run
// their steps and handlers through it, and the tray icon its press handler.
#pragma once

#include "services/programming_error.h"

namespace ringvaka {

template <class Step>
void steg(Step&& step) noexcept {
    try {
        step();
    } catch (const ProgrammingError& e) {
        report_programming_error(e);
    } catch (...) {
    }
}

}  // namespace ringvaka
