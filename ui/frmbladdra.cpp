#include "ui/frmbladdra.h"

#include <optional>
#include <string>

#include "services/services.h"
#include "storage/settings.h"
#include "ui/forms.h"
#include "ui/steg.h"

namespace ringvaka::ui {

frmbläddra::frmbläddra(Environment& env, FormView& huvudfönster)
    : env_(env), huvudfönster_(huvudfönster) {}

const FormSpec& frmbläddra::spec() const { return frmbläddra_spec(); }

void frmbläddra::click(std::string_view c) {
    if (c == "File1") File1_Click();
    else if (c == "cmdprova") cmdprova_Click();
    else if (c == "cmdok") cmdok_Click();
    else if (c == "cmdavbryt") cmdavbryt_Click();
}

void frmbläddra::change(std::string_view c) {
    if (c == "Drive1") Drive1_Change();
    else if (c == "Dir1") Dir1_Change();
}

void frmbläddra::Load() {
    if (view_) return;
    view_ = env_.windows.createView(*this, &huvudfönster_);
    Form_Load();
}

void frmbläddra::Show() {
    Load();
    view_->showModal();
}

// Back to the remembered folder: each list takes the same unaltered text, in
// the order folder list, drive list, file list; a list that cannot show it
// stays where it was.
void frmbläddra::Form_Load() {
    FormView& v = *view_;
    steg([&] { v.setWindowIcon(Picture::AppIcon); });
    std::optional<std::string> mapp;
    steg([&] { mapp = läs_sökväg(env_.places); });
    if (!mapp) return;
    steg([&] { v.setListPath("Dir1", *mapp); });
    steg([&] { v.setListPath("Drive1", *mapp); });
    steg([&] { v.setListPath("File1", *mapp); });
}

void frmbläddra::Drive1_Change() {
    steg([&] { view_->setListPath("Dir1", view_->listPath("Drive1")); });
}

void frmbläddra::Dir1_Change() {
    steg([&] { view_->setListPath("File1", view_->listPath("Dir1")); });
}

// The chosen path: the file list's folder, one separator (a root already ends
// in one) and the selected name.
void frmbläddra::File1_Click() {
    FormView& v = *view_;
    const char sep = sökvägsavgränsare();
    steg([&] { v.setText("lblljud", v.listPath("File1")); });
    steg([&] {
        const std::string t = v.text("lblljud");
        if (t.empty() || t.back() != sep) v.setText("lblljud", t + sep);
    });
    steg([&] { v.setText("lblljud", v.text("lblljud") + v.selectedFile("File1")); });
}

void frmbläddra::cmdprova_Click() {
    steg([&] { spela_ljud(env_.sound, view_->text("lblljud")); });
}

// OK: remember the folder list's folder, hand the chosen path to the main
// window's field of this mode, close. A disabled "Prova ljud" is file mode.
void frmbläddra::cmdok_Click() {
    FormView& v = *view_;
    steg([&] { spara_sökväg(env_.places, v.listPath("Dir1")); });
    steg([&] {
        const char* fält = v.isEnabled("cmdprova") ? "txtljud" : "txtfil";
        huvudfönster_.setText(fält, v.text("lblljud"));
    });
    steg([&] { v.close(); });
}

void frmbläddra::cmdavbryt_Click() {
    steg([&] { view_->close(); });
}

}  // namespace ringvaka::ui
