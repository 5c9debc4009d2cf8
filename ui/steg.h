// Continue-on-error: a step that fails is skipped silently and the caller
// goes on with its next step. Used inside the form layer only. A fault of the
// program itself is not a failed step: it is reported (and fails the tests)
// before the step is skipped.
#pragma once

#include "ui/programming_error.h"

namespace ringvaka::ui {

template <class Step>
void steg(Step&& step) noexcept {
    handle_event(step);
}

}  // namespace ringvaka::ui
