// The About window: the application icon, title, version and notices.
#pragma once

#include <memory>
#include <string_view>

#include "ui/environment.h"
#include "ui/forms.h"
#include "ui/loaded_form.h"
#include "ui/view.h"

namespace ringvaka::ui {

// The main window makes one on the stack for each Show and drops it when that call returns, so
// nothing kept here outlasts a showing.
class frmom : public LoadedForm {
public:
    // The controls, as in the table.
    static constexpr ControlId Image1 = kFrmom.id("Image1");
    static constexpr ControlId Label1 = kFrmom.id("Label1");
    static constexpr ControlId lblversion = kFrmom.id("lblversion");
    static constexpr ControlId Label2 = kFrmom.id("Label2");
    static constexpr ControlId Label3 = kFrmom.id("Label3");
    static constexpr ControlId cmdok = kFrmom.id("cmdok");
    static constexpr ControlId Text1 = kFrmom.id("Text1");

    // huvudfönster is passed on to LoadedForm by address; this class keeps no reference of its
    // own.
    frmom(Environment& env, FormView& huvudfönster);
    frmom(const frmom&) = delete;
    frmom& operator=(const frmom&) = delete;

    const FormSpec& spec() const override;
    std::span<const EventHandler> handlers() const override;

    void Form_Load() override;
    // Public because the handler table in frmom.cpp takes its address from outside the class.
    void cmdok_Click();

};

}  // namespace ringvaka::ui
