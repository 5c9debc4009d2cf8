// The main window: the five setting fields, the status area, the timer that
// drives an armed alarm and the tray icon. It stays loaded from start to end;
// closing it only hides it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/alarm.h"
#include "ui/environment.h"
#include "ui/forms.h"
#include "ui/loaded_form.h"
#include "ui/view.h"

namespace ringvaka::ui {

// The number "Ett fel uppstod: " shows for a failure that carries no number
// of its own (anything but a ui::Failure or a failed presence test). Platform
// error numbers are never negative, so it cannot be mistaken for one.
inline constexpr int kOkäntFel = -1;

class frmmain : public LoadedForm {
public:
    // The controls, as in the table.
    static constexpr ControlId cmdavsluta = kFrmmain.id("cmdavsluta");
    static constexpr ControlId cmdstäng = kFrmmain.id("cmdstäng");
    static constexpr ControlId cmdom = kFrmmain.id("cmdom");
    static constexpr ControlId Frame2 = kFrmmain.id("Frame2");
    static constexpr ControlId Frame1 = kFrmmain.id("Frame1");
    static constexpr ControlId Label4 = kFrmmain.id("Label4");
    static constexpr ControlId txtljud = kFrmmain.id("txtljud");
    static constexpr ControlId cmdtestaljud = kFrmmain.id("cmdtestaljud");
    static constexpr ControlId cmdfil = kFrmmain.id("cmdfil");
    static constexpr ControlId Label1 = kFrmmain.id("Label1");
    static constexpr ControlId txttid = kFrmmain.id("txttid");
    static constexpr ControlId Label5 = kFrmmain.id("Label5");
    static constexpr ControlId txtupprepa = kFrmmain.id("txtupprepa");
    static constexpr ControlId Label8 = kFrmmain.id("Label8");
    static constexpr ControlId Label6 = kFrmmain.id("Label6");
    static constexpr ControlId txtintervall = kFrmmain.id("txtintervall");
    static constexpr ControlId Label7 = kFrmmain.id("Label7");
    static constexpr ControlId Label10 = kFrmmain.id("Label10");
    static constexpr ControlId txtfil = kFrmmain.id("txtfil");
    static constexpr ControlId cmdtestafil = kFrmmain.id("cmdtestafil");
    static constexpr ControlId cmdbläddrafil = kFrmmain.id("cmdbläddrafil");
    static constexpr ControlId cmdaktivera = kFrmmain.id("cmdaktivera");
    static constexpr ControlId cmdavaktivera = kFrmmain.id("cmdavaktivera");
    static constexpr ControlId Label2 = kFrmmain.id("Label2");
    static constexpr ControlId lblaktiv = kFrmmain.id("lblaktiv");
    static constexpr ControlId imgon = kFrmmain.id("imgon");
    static constexpr ControlId imgoff = kFrmmain.id("imgoff");
    static constexpr ControlId Label3 = kFrmmain.id("Label3");
    static constexpr ControlId lblutfört = kFrmmain.id("lblutfört");
    static constexpr ControlId Label9 = kFrmmain.id("Label9");
    static constexpr ControlId lbltidnästa = kFrmmain.id("lbltidnästa");

    explicit frmmain(Environment& env);
    ~frmmain() override;
    frmmain(const frmmain&) = delete;
    frmmain& operator=(const frmmain&) = delete;

    const FormSpec& spec() const override;
    std::span<const EventHandler> handlers() const override;
    void timer() override;
    void unload(bool& cancel) override;

    const AlarmEngine& engine() const { return engine_; }

    // The handlers.
    void Form_Load() override;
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
    void med_felrapport(const std::function<void()>& handling);

    AlarmEngine engine_;
};

}  // namespace ringvaka::ui
