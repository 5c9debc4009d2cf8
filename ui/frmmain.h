// The main window: the five setting fields, the status area, the timer that
// drives an armed alarm and the tray icon. It stays loaded from start to end;
// closing it only hides it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/alarm.h"
#include "ui/environment.h"
#include "ui/view.h"

namespace ringvaka::ui {

// The number "Ett fel uppstod: " shows for a failure that carries no number
// of its own (anything but a ui::Failure or a failed presence test). Platform
// error numbers are never negative, so it cannot be mistaken for one.
inline constexpr int kOkäntFel = -1;

class frmmain : public Form {
public:
    explicit frmmain(Environment& env);
    ~frmmain() override;
    frmmain(const frmmain&) = delete;
    frmmain& operator=(const frmmain&) = delete;

    const FormSpec& spec() const override;
    void click(std::string_view control) override;
    void timer() override;
    void unload(bool& cancel) override;

    // Creates the window (hidden) and runs Form_Load; once only.
    void Load();
    bool loaded() const { return view_ != nullptr; }
    FormView& view() { return *view_; }
    const AlarmEngine& engine() const { return engine_; }

    // The handlers.
    void Form_Load();
    void Form_Unload(bool& cancel);
    void cmdaktivera_Click();
    void cmdavaktivera_Click();
    void Timer1_Timer();
    void cmdavsluta_Click();
    void cmdstäng_Click();
    void TrayIcon1_MouseDown(int button);
    void cmdfil_Click();
    void cmdbläddrafil_Click();
    void cmdom_Click();
    void cmdtestaljud_Click();
    void cmdtestafil_Click();

private:
    void utför(const AlarmActions& actions);
    void visa_aktiverad(const action::ShowArmed& armed);
    void visa_inaktiverad();
    void rapportera_fel(int number);

    Environment& env_;
    std::unique_ptr<FormView> view_;
    AlarmEngine engine_;
};

}  // namespace ringvaka::ui
