// A fault in the program itself, never in what the platform or the user did:
// a control of another window, a call that a control's kind does not offer,
// a picture that a backend cannot show. Continue-on-error never hides one:
// the one place that swallows failures (steg, services/steg.h) hands a
// ProgrammingError to report_programming_error first. Here in services/ so
// that the forms and the services (the tray's press) follow the one policy.
#pragma once

#include <stdexcept>
#include <string>

#include "services/failure.h"

namespace ringvaka {

// Its number is what "Ett fel uppstod: " shows in a release build.
struct ProgrammingError : std::logic_error {
    explicit ProgrammingError(const std::string& what, int number = errors::kNoSuchControl)
        : std::logic_error(what), number(number) {}
    int number;
};

using ProgrammingErrorHandler = void (*)(const ProgrammingError&);

// What happens to a programming error that a failure handler caught. Without
// a handler of its own the program stops with the message in a build with
// assertions, and goes on as after any failed step in a release build (the
// user's alarm is worth more than the fault). Test programs set a handler
// that fails the running test.
void report_programming_error(const ProgrammingError& error) noexcept;
// Returns the handler it replaces.
ProgrammingErrorHandler set_programming_error_handler(ProgrammingErrorHandler handler) noexcept;

}  // namespace ringvaka
