// The alarm engine: validates the settings and arms, keeps the schedule of an
// armed alarm, and decides at each tick whether the alarm rings. It touches no
// window, file or clock: the caller passes the settings, the time of day and
// the file-presence test, and carries out the returned actions in order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/klocktid.h"

namespace ringvaka {

// The user's five settings, each a text exactly as typed.
struct AlarmSettings {
    std::string ljud;       // txtljud: the WAV file played at each ring
    std::string tid;        // txttid: the alarm time
    std::string upprepa;    // txtupprepa: rings in one run
    std::string intervall;  // txtintervall: minutes between the rings of a run
    std::string fil;        // txtfil: opened at the first ring after arming
    friend bool operator==(const AlarmSettings&, const AlarmSettings&) = default;
};

// The engine's state.
struct AlarmSchedule {
    bool aktiv = false;     // armed
    ClockTimeText tidnästa; // next ring time
    std::string kvar;       // rings left in this run, the next one included
    std::string utfört = "0";  // rings since the last arming
    friend bool operator==(const AlarmSchedule&, const AlarmSchedule&) = default;
};

// The answer of the file-presence test.
struct FileAnswer {
    enum Kind { Found, NotFound, Failed };
    Kind kind = NotFound;
    int error = 0;  // the platform's error number when Failed
    friend bool operator==(const FileAnswer&, const FileAnswer&) = default;
};
using FilePresenceTest = std::function<FileAnswer(const std::string& path)>;

// The things the engine asks its caller to do.
namespace action {
struct ShowWarning { std::string text; friend bool operator==(const ShowWarning&, const ShowWarning&) = default; };
struct SetAlarmTime { ClockTimeText tid; friend bool operator==(const SetAlarmTime&, const SetAlarmTime&) = default; };
struct ShowArmed {
    ClockTimeText tidnästa;
    std::string utfört;
    int period_ms;
    friend bool operator==(const ShowArmed&, const ShowArmed&) = default;
};
struct ShowIdle { friend bool operator==(const ShowIdle&, const ShowIdle&) = default; };
struct OpenFile { std::string path; friend bool operator==(const OpenFile&, const OpenFile&) = default; };
struct ShowNextRing { ClockTimeText tidnästa; friend bool operator==(const ShowNextRing&, const ShowNextRing&) = default; };
struct PlaySound { std::string path; friend bool operator==(const PlaySound&, const PlaySound&) = default; };
struct ShowRingsDone { std::string utfört; friend bool operator==(const ShowRingsDone&, const ShowRingsDone&) = default; };
}  // namespace action

using AlarmAction = std::variant<action::ShowWarning, action::SetAlarmTime, action::ShowArmed,
                                 action::ShowIdle, action::OpenFile, action::ShowNextRing,
                                 action::PlaySound, action::ShowRingsDone>;
using AlarmActions = std::vector<AlarmAction>;

// What aktivera_alarm gives: actions, or a failure with an error number.
struct ArmOutcome {
    AlarmActions actions;
    std::optional<int> failure;  // set when the presence test on the sound failed
    friend bool operator==(const ArmOutcome&, const ArmOutcome&) = default;
};

// The warning texts of arming, byte for byte.
inline constexpr const char* kIngenLjudfil = "Du måste välja en ljudfil att spela upp!";
inline constexpr const char* kFelLjudsökväg = "Sökvägen till ljudfilen är felaktig!";
inline constexpr const char* kTidKort = "Du har inte angett tiden på rätt sätt.";
inline constexpr const char* kTidFel = "Du har inte angett tiden på rätt sätt!";

// The tick period: 35.535 seconds (35535, not 65535). Shorter than a minute,
// so every clock minute sees at least one tick; two periods are longer than a
// minute, so no minute sees more than two.
inline constexpr int kTickPeriodMs = 35535;

class AlarmEngine {
public:
    ArmOutcome aktivera_alarm(const AlarmSettings& settings, const FilePresenceTest& fil_finns);
    AlarmActions avaktivera_alarm();
    AlarmActions kontrollera_alarm(const ClockTime& nu, const FilePresenceTest& fil_finns);

    const AlarmSchedule& schedule() const { return schedule_; }
    // The settings kept from the last arming, with tid normalised.
    const AlarmSettings& settings() const { return settings_; }

private:
    Result<ClockTimeText> nästa_alarm();
    std::optional<action::OpenFile> starta_alarmfil(const FilePresenceTest& fil_finns) const;

    AlarmSchedule schedule_;
    AlarmSettings settings_;
};

}  // namespace ringvaka
