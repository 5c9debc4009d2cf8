/*
 * Hands each reported programming error to one process-wide handler, held in an atomic so that it
 * can be replaced while another thread reports.
 */
#include "services/programming_error.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace ringvaka {
namespace {

std::atomic<ProgrammingErrorHandler> g_handler{nullptr};

}  // namespace

ProgrammingErrorHandler set_programming_error_handler(ProgrammingErrorHandler handler) noexcept {
    return g_handler.exchange(handler);
}

void report_programming_error(const ProgrammingError& error) noexcept {
    // One load serves both test and call, so a concurrent swap cannot slip a null in between.
    if (ProgrammingErrorHandler handler = g_handler.load()) {
        handler(error);
        return;
    }
#ifndef NDEBUG
    std::fprintf(stderr, "ringvaka: programming error: %s\n", error.what());
    std::abort();
#endif
}

}  // namespace ringvaka
