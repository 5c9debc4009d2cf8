// Readable gtest output for the core's types (found by argument lookup).
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "core/alarm.h"
#include "core/klocktid.h"

namespace ringvaka {

// A text quoted for a test name or message: control characters escaped,
// long texts cut short.
inline std::string visa(std::string_view text, std::size_t max = 40) {
    std::string out = "'";
    // max counts input bytes, not escaped output: a tab uses up one of the 40 but prints as two
    // characters.
    for (std::size_t i = 0; i < text.size() && i < max; ++i) {
        // Plain char may be signed; without the cast a UTF-8 byte such as 0xC3 would be negative,
        // count as below 0x20 and index hex out of range.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c < 0x20 || c == 0x7F) {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            // High half first: 0x1B gives 1 and then 11, printed as \x1B.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else out += static_cast<char>(c);
    }
    // The figure is the full length, so 400 nines print as 40 nines followed by ...(400 bytes); a
    // text of exactly max bytes gets no suffix.
    if (text.size() > max) out += "...(" + std::to_string(text.size()) + " bytes)";
    return out + "'";
}

inline void PrintTo(const ClockTime& t, std::ostream* os) {
    *os << "ClockTime{" << t.timme << ", " << t.minut << "}";
}
inline void PrintTo(const AlarmSchedule& s, std::ostream* os) {
    *os << "AlarmSchedule{aktiv=" << s.aktiv << ", tidnästa='" << s.tidnästa << "', kvar='"
        << s.kvar << "', utfört='" << s.utfört << "'}";
}
inline void PrintTo(const AlarmSettings& s, std::ostream* os) {
    *os << "AlarmSettings{'" << s.ljud << "', '" << s.tid << "', '" << s.upprepa << "', '"
        << s.intervall << "', '" << s.fil << "'}";
}
inline void PrintTo(const FileAnswer& a, std::ostream* os) {
    // kind is used directly as the index, so the names must stand in the order of its enumerators'
    // values.
    static const char* const kinds[] = {"Found", "NotFound", "Failed"};
    *os << kinds[a.kind] << "(" << a.error << ")";
}
template <class T>
void PrintTo(const Result<T>& r, std::ostream* os) {
    // The value is read only on success. Whatever error is not NotAWholeNumber prints as
    // SumOutOfRange, so a further CoreError needs its own branch here.
    if (r.ok()) *os << "ok(" << ::testing::PrintToString(r.value()) << ")";
    else *os << (r.error() == CoreError::NotAWholeNumber ? "NotAWholeNumber" : "SumOutOfRange");
}

namespace action {
// These overloads sit in action because argument lookup searches the namespace of the type itself;
// gtest would not find them from ringvaka.
inline void PrintTo(const ShowWarning& a, std::ostream* os) { *os << "ShowWarning('" << a.text << "')"; }
inline void PrintTo(const SetAlarmTime& a, std::ostream* os) { *os << "SetAlarmTime('" << a.tid << "')"; }
inline void PrintTo(const ShowArmed& a, std::ostream* os) {
    *os << "ShowArmed('" << a.tidnästa << "', '" << a.utfört << "', " << a.period_ms << ")";
}
inline void PrintTo(const ShowIdle&, std::ostream* os) { *os << "ShowIdle"; }
inline void PrintTo(const OpenFile& a, std::ostream* os) { *os << "OpenFile('" << a.path << "')"; }
inline void PrintTo(const ShowNextRing& a, std::ostream* os) { *os << "ShowNextRing('" << a.tidnästa << "')"; }
inline void PrintTo(const PlaySound& a, std::ostream* os) { *os << "PlaySound('" << a.path << "')"; }
inline void PrintTo(const ShowRingsDone& a, std::ostream* os) { *os << "ShowRingsDone('" << a.utfört << "')"; }
}  // namespace action

inline void PrintTo(const ArmOutcome& o, std::ostream* os) {
    *os << "ArmOutcome{" << ::testing::PrintToString(o.actions);
    if (o.failure) *os << ", failure " << *o.failure;
    *os << "}";
}

}  // namespace ringvaka
