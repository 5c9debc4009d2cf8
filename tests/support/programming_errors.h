// Counts the programming errors reported while it lives, in place of the
// handler that fails the running test (tests/fail_on_programming_error.cpp).
#pragma once

#include <functional>
#include <span>

#include "ui/frmom.h"
#include "services/programming_error.h"
#include "ui/view.h"

namespace ringvaka::test {

class CountProgrammingErrors {
public:
    CountProgrammingErrors() : before_(set_programming_error_handler([](const ProgrammingError&) { ++count(); })) {
        count() = 0;
    }
    ~CountProgrammingErrors() { set_programming_error_handler(before_); }
    CountProgrammingErrors(const CountProgrammingErrors&) = delete;
    CountProgrammingErrors& operator=(const CountProgrammingErrors&) = delete;
    int reported() const { return count(); }

private:
    static int& count() {
        static int n = 0;
        return n;
    }
    ProgrammingErrorHandler before_;
};

// The About window's table with one handler, for OK, that runs `fault`: for
// the backends' own tests of what a handler's failure does.
class FaultyForm : public ui::Form {
public:
    const ui::FormSpec& spec() const override { return ui::frmom_spec(); }
    std::span<const ui::EventHandler> handlers() const override;
    void cmdok_Click() { fault(); }
    std::function<void()> fault = [] {};
};

inline constexpr ui::EventHandler kFaultyFormHandlers[] = {
    {ui::frmom::cmdok, ui::Event::Click, ui::handler<&FaultyForm::cmdok_Click>},
};
inline std::span<const ui::EventHandler> FaultyForm::handlers() const { return kFaultyFormHandlers; }

}  // namespace ringvaka::test
