/*
 * Tests the core's number, clock-time and alarm functions by comparing their answers with a
 * second, simpler reading of the same bytes. The small text helpers come first and supply that
 * second reading; where a value can be written back as text, it must also survive being read
 * again. The alarm run goes further: it decodes its bytes into settings and ticks, arms one
 * engine, and holds the schedule before and after a tick against the actions returned. Nothing is
 * kept between runs, so a given input repeats on its own.
 */
#include "fuzz/checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

#include "core/alarm.h"
#include "core/klocktid.h"

namespace ringvaka::fuzz {

namespace {

// The do/while wrapper makes the macro a single statement, so it can stand alone after an if. It
// takes one argument, so a condition with commas inside braces needs its own parentheses.
#define CHECK(cond)                                                                   \
    do {                                                                              \
        if (!(cond)) throw CheckFailed(std::string(__FILE__ ":") + std::to_string(__LINE__) + \
                                       ": " #cond);                                   \
    } while (0)

// Only a view: the bytes are not copied, may include zeros, and must outlive the result.
std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

bool blank(char c) { return c == ' ' || c == '\t'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Strips blanks and tabs at the ends only; a newline stays and makes the text fail the digit
// tests. A text of nothing but blanks becomes empty.
std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

#if defined(__GLIBC__)
// The number part of a text as talvärde is to read it: blanks dropped, then
// sign, digits, full stop, digits. Written the slow, obvious way.
std::string number_prefix(std::string_view text) {
    // Blanks go everywhere, not just at the ends: " -1 2.5x" gives "-12.5". An exponent is not
    // part of the number, so "1e5" gives "1".
    std::string compact;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') compact.push_back(c);
    }
    std::size_t i = 0;
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) ++i;
    while (i < compact.size() && digit(compact[i])) ++i;
    if (i < compact.size() && compact[i] == '.') {
        ++i;
        while (i < compact.size() && digit(compact[i])) ++i;
    }
    return compact.substr(0, i);
}
#endif

void check_number_text(double v) {
    CHECK(std::isfinite(v));
    const std::string s = taltext(v);
    CHECK(!s.empty());
    // The round trip below cannot catch this one, because -0.0 == 0.0 compares equal.
    CHECK(s != "-0");
    // Rules out exponent notation, so even huge values must be written in plain digits.
    CHECK(s.find_first_not_of("-0123456789.") == std::string::npos);
    CHECK(talvärde(s) == v);
}

}  // namespace

void run_talvarde(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = as_text(data, size);
    const double v = talvärde(text);
    check_number_text(v);

#if defined(__GLIBC__)
    // glibc's strtod rounds correctly; in the C locale, on a text that holds
    // only sign, digits and a full stop, it must agree (saturating as we do).
    const std::string prefix = number_prefix(text);
    if (prefix.size() < 20000) {
        // A prefix such as "-" or "." has no digits and must count as zero.
        bool has_digit = prefix.find_first_of("0123456789") != std::string::npos;
        double expected = has_digit ? std::strtod(prefix.c_str(), nullptr) : 0.0;
        // strtod returns infinity on overflow, while the core's value must stay finite, so the
        // expectation becomes the largest double with the same sign.
        if (std::isinf(expected)) {
            expected = std::copysign(std::numeric_limits<double>::max(), expected);
        }
        CHECK(v == expected);
    }
#endif
}

void run_heltal(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = as_text(data, size);
    const Result<std::int32_t> r = heltal(text);

    std::string_view t = trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // A lone sign leaves nothing and is refused; so is "- 5", since the blank after the sign is
    // not a digit.
    bool shape = !t.empty();
    for (char c : t) shape = shape && digit(c);
    if (!shape) {
        CHECK(!r.ok());
        CHECK(r.error() == CoreError::NotAWholeNumber);
        return;
    }
    while (t.size() > 1 && t.front() == '0') t.remove_prefix(1);
    // With leading zeros gone, eleven digits or more exceed 32 bits whatever the sign. Ten at most
    // always fit long long, so stoll below cannot throw.
    if (t.size() > 10) {
        CHECK(!r.ok());
        return;
    }
    long long v = std::stoll(std::string(t));
    // Negated in the wider type, so that -2147483648 fits while 2147483648 does not.
    if (negative) v = -v;
    const bool fits = v >= std::numeric_limits<std::int32_t>::min() &&
                      v <= std::numeric_limits<std::int32_t>::max();
    CHECK(r.ok() == fits);
    if (fits) CHECK(r.value() == v);
}

void run_las_klocktid(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = as_text(data, size);
    const std::optional<ClockTime> t = läs_klocktid(text);

    std::optional<ClockTime> expected;
    // The first colon splits the text. In "1:2:3" the minute part is "2:3", which is too long and
    // gives -1.
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        auto part = [](std::string_view p) -> int {
            p = trim(p);
            if (p.empty() || p.size() > 2 || !digit(p[0]) || (p.size() == 2 && !digit(p[1]))) {
                return -1;
            }
            return p.size() == 1 ? p[0] - '0' : (p[0] - '0') * 10 + (p[1] - '0');
        };
        const int h = part(text.substr(0, colon));
        const int m = part(text.substr(colon + 1));
        if (h >= 0 && h <= 23 && m >= 0 && m <= 59) expected = ClockTime{h, m};
    }
    CHECK(t == expected);
    if (t) {
        const ClockTimeText written = klocktid(t->timme, t->minut);
        CHECK(written.size() == 5);
        CHECK(läs_klocktid(written) == t);
        CHECK(samma_klockslag(*t, *läs_klocktid(written)));
    }
}

void run_nasta_klocktid(const std::uint8_t* data, std::size_t size) {
    // The first byte says where the time text ends and the interval begins.
    if (size == 0) return;
    const std::string_view rest = as_text(data + 1, size - 1);
    // The length is 0 to 15, cut down to what is there: a first byte of 37 gives five characters
    // of time. The clamp also keeps substr from throwing.
    const std::size_t cut = std::min<std::size_t>(data[0] % 16, rest.size());
    const std::string_view t = rest.substr(0, cut);
    const std::string_view interval = rest.substr(cut);

    const Result<ClockTimeText> r = nästa_klocktid(t, interval);
    if (!r) {
        if (r.error() == CoreError::NotAWholeNumber) {
            CHECK(!heltal(första_två_tecken(t)).ok() || !heltal(sista_två_tecken(t)).ok());
        }
        return;
    }
    CHECK(r.value().size() == 5);
    CHECK(läs_klocktid(r.value()).has_value());

    // For the engine's own times and a modest interval: the plain sum on a
    // 24-hour dial, rounded to nearest with ties to even by the FPU.
    const std::optional<ClockTime> start = läs_klocktid(t);
    const double minutes = talvärde(interval);
    // The fixed shape makes both substr calls valid, and the bound keeps the rounded sum well
    // inside long long.
    if (start && t.size() == 5 && t[2] == ':' && std::fabs(minutes) < 1e9) {
        const long long h = heltal(t.substr(0, 2)).value();
        const long long m = heltal(t.substr(3, 2)).value();
        // Minutes are added before rounding, so a tie depends on the sum: 30 + 0.5 gives 30, 31 +
        // 0.5 gives 32. "23:50" plus 15 is 1380 + 65 = 1445, which wraps to 5, or 00:05.
        long long total = (h * 60 + std::llrint(static_cast<double>(m) + minutes)) % 1440;
        // The remainder keeps the sign: "00:10" minus 20 gives -10, which becomes 1430, or 23:50.
        if (total < 0) total += 1440;
        CHECK(r.value() == klocktid(static_cast<int>(total / 60), static_cast<int>(total % 60)));
    }
}

void run_alarm(const std::uint8_t* data, std::size_t size) {
    // Layout: one byte of presence answers, then five fields separated by
    // 0x1F (sound, time, repeats, interval, file), then one byte per tick.
    if (size == 0) return;
    const std::uint8_t answers = data[0];
    std::string_view rest = as_text(data + 1, size - 1);
    std::string fields[5];
    for (std::string& f : fields) {
        const std::size_t end = rest.find('\x1F');
        f = std::string(rest.substr(0, end));
        // Without the npos case, end + 1 would wrap to 0 and the next field would read the same
        // text again. Missing separators leave the later fields empty.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const AlarmSettings settings{fields[0], fields[1], fields[2], fields[3], fields[4]};

    auto answer = [](int code, int error) {
        switch (code & 3) {
            case 0: return FileAnswer{FileAnswer::Found, 0};
            case 1: return FileAnswer{FileAnswer::NotFound, 0};
            case 2: return FileAnswer{FileAnswer::Failed, error};
            default: return FileAnswer{FileAnswer::Found, 0};
        }
    };
    const FilePresenceTest fil_finns = [&](const std::string& path) {
        // Bits 0-1 answer for the sound file and bits 4-7 give its error; bits 2-3 answer for any
        // other path. With 0x52 the sound fails with error 5 and other files are found.
        if (path == settings.ljud) return answer(answers, answers >> 4);
        return answer(answers >> 2, 3);
    };

    AlarmEngine engine;
    const AlarmSchedule before = engine.schedule();
    const ArmOutcome armed = engine.aktivera_alarm(settings, fil_finns);
    if (armed.failure) {
        CHECK(armed.actions.empty());
        CHECK(engine.schedule() == before);
        return;
    }
    // A lone action is a refusal shown as a warning, and it must leave the schedule untouched; a
    // successful arming gives two.
    if (armed.actions.size() == 1) {
        const auto* w = std::get_if<action::ShowWarning>(&armed.actions[0]);
        CHECK(w != nullptr);
        CHECK(w->text == kIngenLjudfil || w->text == kFelLjudsökväg || w->text == kTidKort ||
              w->text == kTidFel);
        CHECK(engine.schedule() == before);
        return;
    }
    const ClockTimeText tid = normalisera_tid(settings.tid);
    CHECK(antal_tecken(tid) == 5);
    CHECK((armed.actions == AlarmActions{action::SetAlarmTime{tid},
                                         action::ShowArmed{tid, "0", kTickPeriodMs}}));
    CHECK(engine.schedule().aktiv);
    CHECK(engine.settings().tid == tid);

    std::size_t ticks = 0;
    for (std::size_t i = 0; i < rest.size() && ticks < 300; ++i, ++ticks) {
        const auto b = static_cast<unsigned char>(rest[i]);
        ClockTime nu{b % 24, (b * 7) % 60};
        if (b & 0x80) {
            // Mostly tick at the next ring time, so the rings are exercised.
            if (const auto next = läs_klocktid(engine.schedule().tidnästa)) nu = *next;
        }
        // Disarming must silence even a tick at the ring time, and arming again with the same
        // settings must repeat the first outcome.
        if (b == 0xFF) {
            CHECK((engine.avaktivera_alarm() == AlarmActions{action::ShowIdle{}}));
            CHECK(engine.kontrollera_alarm(nu, fil_finns).empty());
            const ArmOutcome again = engine.aktivera_alarm(settings, fil_finns);
            CHECK(again == armed);
            continue;
        }

        const AlarmSchedule was = engine.schedule();
        const std::optional<ClockTime> due = läs_klocktid(was.tidnästa);
        const AlarmActions acts = engine.kontrollera_alarm(nu, fil_finns);
        const AlarmSchedule now = engine.schedule();
        // An unreadable next time can never be due, so such a tick must do nothing; testing it
        // first also guards the dereference.
        if (!due || !samma_klockslag(*due, nu)) {
            CHECK(acts.empty());
            CHECK(now == was);
            continue;
        }

        std::size_t k = 0;
        // Taken from the schedule before the tick, since a ring advances utfört. Only the first
        // ring may open the file.
        const bool first = talvärde(was.utfört) == 0;
        if (k < acts.size() && std::holds_alternative<action::OpenFile>(acts[k])) {
            CHECK(first && !settings.fil.empty());
            CHECK(std::get<action::OpenFile>(acts[k]).path == settings.fil);
            ++k;
        }
        // A due tick either counts kvar down by one or sets it back to the configured repeats.
        CHECK(now.kvar == taltext(talvärde(was.kvar) - 1) || now.kvar == settings.upprepa);
        if (k == acts.size()) {
            // nästa_alarm failed: only kvar moved.
            CHECK(now.tidnästa == was.tidnästa && now.utfört == was.utfört);
            CHECK(now.kvar == taltext(talvärde(was.kvar) - 1));
            continue;
        }
        // k is 1 if a file was opened, otherwise 0; the three ring actions follow in fixed order
        // and carry the values of the new schedule.
        CHECK(acts.size() == k + 3);
        CHECK((acts[k] == AlarmAction{action::ShowNextRing{now.tidnästa}}));
        CHECK((acts[k + 1] == AlarmAction{action::PlaySound{settings.ljud}}));
        CHECK((acts[k + 2] == AlarmAction{action::ShowRingsDone{now.utfört}}));
        CHECK(now.utfört == taltext(talvärde(was.utfört) + 1));
        CHECK(now.tidnästa == tid || läs_klocktid(now.tidnästa).has_value());
        check_number_text(talvärde(now.kvar));
    }
}

}  // namespace ringvaka::fuzz
