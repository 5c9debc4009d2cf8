// Compiled into every test program that links the support library: a
// programming error that a form or a backend catches (and a release build
// would skip) fails the running test.
#include <gtest/gtest.h>

#include "services/programming_error.h"

namespace {

const bool installed = [] {
    ringvaka::set_programming_error_handler([](const ringvaka::ProgrammingError& e) {
        ADD_FAILURE() << "programming error: " << e.what();
    });
    return true;
}();

}  // namespace
