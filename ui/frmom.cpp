/*
 * Sets the dialog's icon, picture and version text in separate steps when it loads, so one that
 * fails does not keep the others from appearing; a click on cmdok closes it.
 */
#include "ui/frmom.h"

#include <string>

#include "ui/forms.h"
#include "services/steg.h"

namespace ringvaka::ui {

frmom::frmom(Environment& env, FormView& huvudfönster) : LoadedForm(env, &huvudfönster) {}

const FormSpec& frmom::spec() const { return frmom_spec(); }

namespace {

constexpr EventHandler kHandlers[] = {
    {frmom::cmdok, Event::Click, handler<&frmom::cmdok_Click>},
};

}  // namespace

std::span<const EventHandler> frmom::handlers() const { return kHandlers; }

void frmom::Form_Load() {
    FormView& v = *view_;
    steg([&] { v.setWindowIcon(Picture::AppIcon); });
    steg([&] { v.setPicture(Image1, Picture::AppIcon); });
    steg([&] {
        // Neither part is padded: major 2 and minor 5 give "Version: 2.5".
        v.setText(lblversion, "Version: " + std::to_string(env_.versionMajor) + "." +
                                    std::to_string(env_.versionMinor));
    });
}

void frmom::cmdok_Click() {
    steg([&] { view_->close(); });
}

}  // namespace ringvaka::ui
