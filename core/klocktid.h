// Clock-time texts and number texts: the small pure operations the alarm
// engine is built on. Every value is held as UTF-8 text exactly as typed;
// "characters" below are Unicode characters (code points), never bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/tecken.h"  // antal_tecken

namespace ringvaka {

// A time of day as text; the core writes it as exactly five characters hh:mm.
using ClockTimeText = std::string;

// A time of day on a 24-hour clock, no seconds.
struct ClockTime {
    int timme = 0;  // 0-23
    int minut = 0;  // 0-59
    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// The two ways an operation of the core can fail.
enum class CoreError {
    NotAWholeNumber,  // heltal: the text is not a whole number
    SumOutOfRange,    // nästa_klocktid: the minute sum does not fit 32 bits
};

// A value or a CoreError.
template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(CoreError error) : error_(error) {}
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    CoreError error() const { return error_; }
    friend bool operator==(const Result&, const Result&) = default;

private:
    std::optional<T> value_;
    CoreError error_ = CoreError::NotAWholeNumber;
};

// The leading-number value of a text: blanks (space, tab, line feed) removed
// wherever they stand, an optional sign, digits with an optional full stop and
// fraction. Reading stops at the first character that cannot continue the
// number; a text without a leading number is 0. Never fails.
double talvärde(std::string_view text);

// Strict whole number of a short text (an hour or minute part): blanks at both
// ends removed, then an optional sign and one or more digits, nothing else.
Result<std::int32_t> heltal(std::string_view text);

// The number text of a count: no leading zeros, no blank, '-' before a
// negative number; a non-whole value in its shortest decimal form ('1.5').
std::string taltext(double value);

// First two characters, ":" and the last two characters. The caller
// guarantees at least five characters.
ClockTimeText normalisera_tid(std::string_view typed);

// Reads "h:mm"-like text as a time of day, or nothing when it names none.
std::optional<ClockTime> läs_klocktid(std::string_view text);

// Hour and minute written hh:mm with leading zeros.
ClockTimeText klocktid(int timme, int minut);

// The clock time one interval (in minutes, a number text) after t.
Result<ClockTimeText> nästa_klocktid(std::string_view t, std::string_view intervall);

// Hour and minute equal; seconds never take part.
bool samma_klockslag(const ClockTime& a, const ClockTime& b);

// The first two and the last two characters of a text, as views into it (the
// whole text when it has fewer). Characters are those of läs_tecken.
std::string_view första_två_tecken(std::string_view text);
std::string_view sista_två_tecken(std::string_view text);

}  // namespace ringvaka
