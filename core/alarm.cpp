#include "core/alarm.h"

#include "core/klocktid.h"

namespace ringvaka {

ArmOutcome AlarmEngine::aktivera_alarm(const AlarmSettings& settings,
                                       const FilePresenceTest& fil_finns) {
    auto varning = [](const char* text) {
        ArmOutcome out;
        out.actions.push_back(action::ShowWarning{text});
        return out;
    };

    // The four checks, in this order; the first that fails changes nothing.
    if (settings.ljud.empty()) return varning(kIngenLjudfil);

    const FileAnswer svar = fil_finns(settings.ljud);
    if (svar.kind == FileAnswer::NotFound) return varning(kFelLjudsökväg);
    if (svar.kind == FileAnswer::Failed) {
        ArmOutcome out;
        out.failure = svar.error;
        return out;
    }

    if (antal_tecken(settings.tid) < 5) return varning(kTidKort);

    // Only the two upper bounds are tested: a negative value or a part with
    // no number in it passes, and such a time is armed but never rings.
    if (talvärde(första_två_tecken(settings.tid)) > 23 ||
        talvärde(sista_två_tecken(settings.tid)) > 59) {
        return varning(kTidFel);
    }

    settings_ = settings;
    settings_.tid = normalisera_tid(settings.tid);
    schedule_.tidnästa = settings_.tid;
    schedule_.kvar = settings_.upprepa;
    schedule_.utfört = "0";
    schedule_.aktiv = true;

    ArmOutcome out;
    out.actions.push_back(action::SetAlarmTime{settings_.tid});
    out.actions.push_back(action::ShowArmed{schedule_.tidnästa, schedule_.utfört, kTickPeriodMs});
    return out;
}

AlarmActions AlarmEngine::avaktivera_alarm() {
    // The schedule and the rings done stay as they are until the next arming.
    schedule_.aktiv = false;
    AlarmActions out;
    out.push_back(action::ShowIdle{});
    return out;
}

AlarmActions AlarmEngine::kontrollera_alarm(const ClockTime& nu,
                                            const FilePresenceTest& fil_finns) {
    // The usual tick: read the next ring time in place and compare. Nothing is
    // allocated unless the alarm rings.
    if (!schedule_.aktiv) return {};
    const std::optional<ClockTime> nästa = läs_klocktid(schedule_.tidnästa);
    if (!nästa || !samma_klockslag(*nästa, nu)) return {};

    AlarmActions out;
    if (std::optional<action::OpenFile> öppna = starta_alarmfil(fil_finns)) {
        out.push_back(std::move(*öppna));
    }
    const std::string& ljud = settings_.ljud;

    const Result<ClockTimeText> ny = nästa_alarm();
    // A failure here ends the tick silently: the decreased kvar stays, and a
    // file already asked for is still opened; nothing is shown or played.
    if (!ny) return out;
    out.push_back(action::ShowNextRing{ny.value()});

    if (!ljud.empty()) out.push_back(action::PlaySound{ljud});

    schedule_.utfört = taltext(talvärde(schedule_.utfört) + 1);
    out.push_back(action::ShowRingsDone{schedule_.utfört});
    return out;
}

Result<ClockTimeText> AlarmEngine::nästa_alarm() {
    schedule_.kvar = taltext(talvärde(schedule_.kvar) - 1);
    // A run ends only when kvar is exactly 0. A count of 0, a negative count,
    // one with no number or one with a fraction ('2.5' -> '1.5' -> '0.5' ->
    // '-0.5' ...) never gets there, and the alarm rings at every interval.
    if (talvärde(schedule_.kvar) == 0) {
        schedule_.tidnästa = settings_.tid;
        schedule_.kvar = settings_.upprepa;
    } else {
        Result<ClockTimeText> ny = nästa_klocktid(schedule_.tidnästa, settings_.intervall);
        if (!ny) return ny.error();
        schedule_.tidnästa = ny.value();
    }
    return schedule_.tidnästa;
}

std::optional<action::OpenFile> AlarmEngine::starta_alarmfil(
    const FilePresenceTest& fil_finns) const {
    // Only at the first ring since arming, only a named file, and only when
    // the presence test finds it (not found and failed both mean absent).
    if (talvärde(schedule_.utfört) != 0) return std::nullopt;
    if (settings_.fil.empty()) return std::nullopt;
    if (fil_finns(settings_.fil).kind != FileAnswer::Found) return std::nullopt;
    return action::OpenFile{settings_.fil};
}

}  // namespace ringvaka
