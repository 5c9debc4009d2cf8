#include "ui/frmbladdra.h"

#include <optional>
#include <string>

#include "services/services.h"
#include "storage/settings.h"
#include "ui/forms.h"
#include "ui/frmmain.h"
#include "services/steg.h"

namespace ringvaka::ui {

frmbläddra::frmbläddra(Environment& env, FormView& huvudfönster)
    : LoadedForm(env, &huvudfönster), huvudfönster_(huvudfönster) {}

const FormSpec& frmbläddra::spec() const { return frmbläddra_spec(); }

namespace {

constexpr EventHandler kHandlers[] = {
    {frmbläddra::Drive1, Event::Change, handler<&frmbläddra::Drive1_Change>},
    {frmbläddra::Dir1, Event::Change, handler<&frmbläddra::Dir1_Change>},
    {frmbläddra::File1, Event::Click, handler<&frmbläddra::File1_Click>},
    {frmbläddra::cmdprova, Event::Click, handler<&frmbläddra::cmdprova_Click>},
    {frmbläddra::cmdok, Event::Click, handler<&frmbläddra::cmdok_Click>},
    {frmbläddra::cmdavbryt, Event::Click, handler<&frmbläddra::cmdavbryt_Click>},
};

}  // namespace

std::span<const EventHandler> frmbläddra::handlers() const { return kHandlers; }

// Back to the remembered folder: each list takes the same unaltered text, in
// the order folder list, drive list, file list; a list that cannot show it
// stays where it was.
void frmbläddra::Form_Load() {
    FormView& v = *view_;
    steg([&] { v.setWindowIcon(Picture::AppIcon); });
    std::optional<std::string> mapp;
    steg([&] { mapp = läs_sökväg(env_.places); });
    if (!mapp) return;
    steg([&] { v.setListPath(Dir1, *mapp); });
    steg([&] { v.setListPath(Drive1, *mapp); });
    steg([&] { v.setListPath(File1, *mapp); });
}

void frmbläddra::Drive1_Change() {
    steg([&] { view_->setListPath(Dir1, view_->listPath(Drive1)); });
}

void frmbläddra::Dir1_Change() {
    steg([&] { view_->setListPath(File1, view_->listPath(Dir1)); });
}

// The chosen path: the file list's folder, one separator (a root already ends
// in one) and the selected name.
void frmbläddra::File1_Click() {
    FormView& v = *view_;
    const char sep = sökvägsavgränsare();
    steg([&] { v.setText(lblljud, v.listPath(File1)); });
    steg([&] {
        const std::string t = v.text(lblljud);
        if (t.empty() || t.back() != sep) v.setText(lblljud, t + sep);
    });
    steg([&] { v.setText(lblljud, v.text(lblljud) + v.selectedFile(File1)); });
}

void frmbläddra::cmdprova_Click() {
    steg([&] { spela_ljud(env_.sound, view_->text(lblljud)); });
}

// OK: remember the folder list's folder, hand the chosen path to the main
// window's field of this mode, close. A disabled "Prova ljud" is file mode.
void frmbläddra::cmdok_Click() {
    FormView& v = *view_;
    steg([&] { spara_sökväg(env_.places, v.listPath(Dir1)); });
    steg([&] {
        const ControlId fält = v.isEnabled(cmdprova) ? frmmain::txtljud : frmmain::txtfil;
        huvudfönster_.setText(fält, v.text(lblljud));
    });
    steg([&] { v.close(); });
}

void frmbläddra::cmdavbryt_Click() {
    steg([&] { view_->close(); });
}

}  // namespace ringvaka::ui
