// The browse dialog: drive, folder and file lists from which the user picks a
// sound (sound mode) or a file to open at the alarm (file mode). It exists
// only while it is shown; each opening starts from the design values.
#pragma once

#include <memory>
#include <string_view>

#include "ui/environment.h"
#include "ui/forms.h"
#include "ui/loaded_form.h"
#include "ui/view.h"

namespace ringvaka::ui {

class frmbläddra : public LoadedForm {
public:
    // The controls, as in the table.
    static constexpr ControlId File1 = kFrmbläddra.id("File1");
    static constexpr ControlId Drive1 = kFrmbläddra.id("Drive1");
    static constexpr ControlId Dir1 = kFrmbläddra.id("Dir1");
    static constexpr ControlId cmdok = kFrmbläddra.id("cmdok");
    static constexpr ControlId cmdprova = kFrmbläddra.id("cmdprova");
    static constexpr ControlId lblljud = kFrmbläddra.id("lblljud");
    static constexpr ControlId cmdavbryt = kFrmbläddra.id("cmdavbryt");

    // huvudfönster is the main window's view: the dialog is centred on it and
    // modal over it, and OK writes the chosen path into one of its fields.
    frmbläddra(Environment& env, FormView& huvudfönster);
    frmbläddra(const frmbläddra&) = delete;
    frmbläddra& operator=(const frmbläddra&) = delete;

    const FormSpec& spec() const override;
    std::span<const EventHandler> handlers() const override;

    // The handlers.
    void Form_Load() override;
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void cmdprova_Click();
    void cmdok_Click();
    void cmdavbryt_Click();

private:
    FormView& huvudfönster_;
};

}  // namespace ringvaka::ui
