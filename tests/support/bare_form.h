// A form with a table and no handlers: what a backend builds by itself, for
// tests of a backend's windows and lists without the form logic.
#pragma once

#include "ui/view.h"

namespace ringvaka::test {

class BareForm : public ui::Form {
public:
    explicit BareForm(const ui::FormSpec& spec) : spec_(spec) {}
    const ui::FormSpec& spec() const override { return spec_; }

private:
    const ui::FormSpec& spec_;
};

}  // namespace ringvaka::test
