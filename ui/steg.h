// Continue-on-error: a step that fails is skipped silently and the caller
// goes on with its next step. Used inside the form layer only.
#pragma once

#include <exception>

namespace ringvaka::ui {

template <class Step>
void steg(Step&& step) noexcept {
    try {
        step();
    } catch (const std::exception&) {
        // skipped
    }
}

}  // namespace ringvaka::ui
