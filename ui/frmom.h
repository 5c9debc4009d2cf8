// The About window: the application icon, title, version and notices.
#pragma once

#include <memory>
#include <string_view>

#include "ui/environment.h"
#include "ui/view.h"

namespace ringvaka::ui {

class frmom : public Form {
public:
    frmom(Environment& env, FormView& huvudfönster);
    frmom(const frmom&) = delete;
    frmom& operator=(const frmom&) = delete;

    const FormSpec& spec() const override;
    void click(std::string_view control) override;

    void Load();
    bool loaded() const { return view_ != nullptr; }
    FormView& view() { Load(); return *view_; }
    void Show();  // loads and shows modally; returns once it closed

    void Form_Load();
    void cmdok_Click();

private:
    Environment& env_;
    FormView& huvudfönster_;
    std::unique_ptr<FormView> view_;
};

}  // namespace ringvaka::ui
