#include "ui/frmmain.h"

#include <functional>
#include <string>
#include <type_traits>
#include <variant>

#include "services/services.h"
#include "storage/settings.h"
#include "ui/frmbladdra.h"
#include "ui/frmom.h"
#include "ui/forms.h"
#include "services/steg.h"

namespace ringvaka::ui {
namespace {

constexpr const char* kEjAktiverad = "Ej aktiverad";
constexpr const char* kAktiverad = "Aktiverad";
constexpr const char* kTrayIdle = "Alarm (ej aktiverad)";
constexpr const char* kTrayArmed = "Alarm (aktiverad)";
constexpr std::chrono::milliseconds kIconAtTheLatest{1000};
constexpr const char* kIngenFil = "Du har inte angett någon fil eller program att köra!";
constexpr const char* kFilSaknas = "Den angivna filen finns inte!";
constexpr const char* kAvslutaFråga =
    "Om du avslutar programmet kommer alarmet att avaktiveras.\r\nVill du avsluta nu?";

// The setting fields that are locked while the alarm is armed, in the order
// the display switches lock and unlock them.
constexpr ControlId kLåsta[] = {frmmain::txttid,       frmmain::txtljud,       frmmain::txtupprepa,
                                frmmain::txtintervall,  frmmain::cmdfil,        frmmain::cmdtestaljud,
                                frmmain::cmdbläddrafil, frmmain::txtfil,        frmmain::cmdtestafil};

constexpr EventHandler kHandlers[] = {
    {frmmain::cmdaktivera, Event::Click, handler<&frmmain::cmdaktivera_Click>},
    {frmmain::cmdavaktivera, Event::Click, handler<&frmmain::cmdavaktivera_Click>},
    {frmmain::cmdavsluta, Event::Click, handler<&frmmain::cmdavsluta_Click>},
    {frmmain::cmdstäng, Event::Click, handler<&frmmain::cmdstäng_Click>},
    {frmmain::cmdfil, Event::Click, handler<&frmmain::cmdfil_Click>},
    {frmmain::cmdbläddrafil, Event::Click, handler<&frmmain::cmdbläddrafil_Click>},
    {frmmain::cmdom, Event::Click, handler<&frmmain::cmdom_Click>},
    {frmmain::cmdtestaljud, Event::Click, handler<&frmmain::cmdtestaljud_Click>},
    {frmmain::cmdtestafil, Event::Click, handler<&frmmain::cmdtestafil_Click>},
};

}  // namespace

frmmain::frmmain(Environment& env) : LoadedForm(env, nullptr) {}

frmmain::~frmmain() { env_.tray.MouseDown = nullptr; }

const FormSpec& frmmain::spec() const { return frmmain_spec(); }

std::span<const EventHandler> frmmain::handlers() const { return kHandlers; }

void frmmain::timer() { Timer1_Timer(); }

void frmmain::unload(bool& cancel) { Form_Unload(cancel); }

// Load sequence. A tray icon that cannot be set up must not keep the program
// from starting, so every step here is skipped when it fails.
void frmmain::Form_Load() {
    FormView& v = *view_;
    steg([&] { v.setText(lblutfört, "0"); });
    steg([&] { v.setLeft(imgon, frmmain_spec().at(imgoff).left); });
    env_.tray.MouseDown = [this](int button) { steg([&] { TrayIcon1_MouseDown(button); }); };
    steg([&] { env_.tray.ToolTipText(kTrayIdle); });
    steg([&] { env_.tray.IconPicture(Picture::AppIcon); });
    // The icon goes into the notification area once the window has been
    // drawn for the first time, a second at the latest: putting it there is
    // a round trip to the tray host, another program that may itself still
    // be starting, and the window's first drawing does not wait for it.
    steg([&] {
        env_.windows.afterFirstDrawing(kIconAtTheLatest, [&tray = env_.tray] { steg([&] { tray.ShowIcon(); }); });
    });

    StoredFields fält;
    steg([&] {
        fält = {v.text(txtljud), v.text(txttid), v.text(txtupprepa), v.text(txtintervall)};
    });
    steg([&] { läs_inställningar(env_.places, fält); });
    steg([&] { v.setText(txtljud, fält.ljud); });
    steg([&] { v.setText(txttid, fält.tid); });
    steg([&] { v.setText(txtupprepa, fält.upprepa); });
    steg([&] { v.setText(txtintervall, fält.intervall); });
}

// Close rule. Without a notification area a hidden window could never be
// brought back, so there the window is minimised instead.
void frmmain::Form_Unload(bool& cancel) {
    steg([&] {
        if (!view_->isVisible()) return;  // the close goes ahead
        cancel = true;
        if (env_.tray.available())
            view_->hide();
        else
            view_->minimise();
    });
}

void frmmain::cmdstäng_Click() {
    bool cancel = false;
    Form_Unload(cancel);
    if (!cancel) steg([&] { view_->close(); });
}

void frmmain::TrayIcon1_MouseDown(int button) {
    (void)button;  // any button
    steg([&] { view_->show(); });
    steg([&] { view_->activate(); });
}

void frmmain::rapportera_fel(int number) {
    steg([&] { view_->messageBox("Ett fel uppstod: " + std::to_string(number), MessageKind::Warning); });
}

// Arming and disarming: a failure on the way is reported with its number
// ("Ett fel uppstod: "), a programming error with the program's own after it
// has been reported as such.
void frmmain::med_felrapport(const std::function<void()>& handling) {
    try {
        handling();
    } catch (const ProgrammingError& e) {
        report_programming_error(e);
        rapportera_fel(e.number);
    } catch (const Failure& f) {
        rapportera_fel(f.number);
    } catch (const std::exception&) {
        rapportera_fel(kOkäntFel);
    }
}

void frmmain::cmdaktivera_Click() {
    med_felrapport([&] {
        FormView& v = *view_;
        AlarmSettings s{v.text(txtljud), v.text(txttid), v.text(txtupprepa),
                        v.text(txtintervall), v.text(txtfil)};
        ArmOutcome utfall = engine_.aktivera_alarm(s, env_.fil_finns);
        if (utfall.failure) {
            rapportera_fel(*utfall.failure);
            return;
        }
        utför(utfall.actions);
    });
}

void frmmain::cmdavaktivera_Click() {
    med_felrapport([&] { utför(engine_.avaktivera_alarm()); });
}

void frmmain::Timer1_Timer() {
    steg([&] { utför(engine_.kontrollera_alarm(env_.clock.now(), env_.fil_finns)); });
}

// Carries out the engine's actions in order; a failure ends the run of
// actions and is left to the handler.
void frmmain::utför(const AlarmActions& actions) {
    for (const AlarmAction& a : actions) {
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, action::ShowWarning>)
                    view_->messageBox(x.text, MessageKind::Warning);
                else if constexpr (std::is_same_v<T, action::SetAlarmTime>)
                    view_->setText(txttid, x.tid);
                else if constexpr (std::is_same_v<T, action::ShowArmed>)
                    visa_aktiverad(x);
                else if constexpr (std::is_same_v<T, action::ShowIdle>)
                    visa_inaktiverad();
                else if constexpr (std::is_same_v<T, action::OpenFile>)
                    starta_fil(env_.launcher, x.path);
                else if constexpr (std::is_same_v<T, action::ShowNextRing>)
                    view_->setText(lbltidnästa, x.tidnästa);
                else if constexpr (std::is_same_v<T, action::PlaySound>)
                    spela_ljud(env_.sound, x.path);
                else if constexpr (std::is_same_v<T, action::ShowRingsDone>)
                    view_->setText(lblutfört, x.utfört);
            },
            a);
    }
}

void frmmain::visa_aktiverad(const action::ShowArmed& armed) {
    FormView& v = *view_;
    v.setText(lbltidnästa, armed.tidnästa);
    v.setText(lblutfört, armed.utfört);
    v.setTimerInterval(armed.period_ms);
    v.setText(lblaktiv, kAktiverad);
    v.setColour(lblaktiv, Colour::rgb(0, 128, 0));
    v.setVisible(imgon, true);
    v.setVisible(imgoff, false);
    v.setBold(cmdaktivera, false);
    v.setBold(cmdavaktivera, true);
    v.setEnabled(cmdaktivera, false);
    v.setEnabled(cmdavaktivera, true);
    for (auto c : kLåsta) v.setEnabled(c, false);
    v.setFocus(cmdavaktivera);
    env_.tray.ToolTipText(kTrayArmed);
    env_.tray.IconPicture(Picture::AppIcon);  // imgon's picture
}

void frmmain::visa_inaktiverad() {
    FormView& v = *view_;
    v.setTimerInterval(0);
    v.setText(lblaktiv, kEjAktiverad);
    v.setColour(lblaktiv, Colour::buttonText());
    v.setVisible(imgon, false);
    v.setVisible(imgoff, true);
    v.setText(lbltidnästa, "--:--");
    v.setBold(cmdaktivera, true);
    v.setBold(cmdavaktivera, false);
    v.setEnabled(cmdaktivera, true);
    v.setEnabled(cmdavaktivera, false);
    for (auto c : kLåsta) v.setEnabled(c, true);
    v.setFocus(cmdaktivera);
    env_.tray.ToolTipText(kTrayIdle);
    env_.tray.IconPicture(Picture::AppIcon);  // imgoff's picture
}

// Exit: every step is skipped silently when it fails. When the status cannot
// be read the question is asked, and a question that cannot be asked keeps
// the program running: an armed alarm is never ended without the user's yes.
void frmmain::cmdavsluta_Click() {
    FormView& v = *view_;
    steg([&] {
        StoredFields fält{v.text(txtljud), v.text(txttid), v.text(txtupprepa),
                          v.text(txtintervall)};
        spara_inställningar(env_.places, fält);
    });
    bool aktiverad = true;
    steg([&] { aktiverad = v.text(lblaktiv) == kAktiverad; });
    if (aktiverad) {
        MessageAnswer svar = MessageAnswer::No;
        steg([&] { svar = v.messageBox(kAvslutaFråga, MessageKind::Question); });
        if (svar != MessageAnswer::Yes) return;
    }
    steg([&] { env_.windows.endProgram(); });
}

// Browse in sound mode: the dialog in its design state.
void frmmain::cmdfil_Click() {
    steg([&] {
        frmbläddra dialog(env_, *view_);
        dialog.Show();
    });
}

// Browse in file mode: loaded first, then switched to all files without
// "Prova ljud" (which is also what tells OK to fill in txtfil).
void frmmain::cmdbläddrafil_Click() {
    steg([&] {
        frmbläddra dialog(env_, *view_);
        dialog.Load();
        steg([&] { dialog.view().setEnabled(frmbläddra::cmdprova, false); });
        steg([&] { dialog.view().setPattern(frmbläddra::File1, "*.*"); });
        dialog.Show();
    });
}

void frmmain::cmdom_Click() {
    steg([&] {
        frmom om(env_, *view_);
        om.Show();
    });
}

void frmmain::cmdtestaljud_Click() {
    steg([&] { spela_ljud(env_.sound, view_->text(txtljud)); });
}

void frmmain::cmdtestafil_Click() {
    steg([&] {
        const std::string fil = view_->text(txtfil);
        if (fil.empty()) {
            view_->messageBox(kIngenFil, MessageKind::Warning);
            return;
        }
        if (env_.fil_finns(fil).kind != FileAnswer::Found) {
            view_->messageBox(kFilSaknas, MessageKind::Warning);
            return;
        }
        starta_fil(env_.launcher, fil);
    });
}

}  // namespace ringvaka::ui
