#include "core/klocktid.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace ringvaka {

namespace {

// Length in bytes of the character that starts at byte i of s.
std::size_t tecken_bytes(std::string_view s, std::size_t i) { return läs_tecken(s, i).längd; }

bool är_blank(char c) { return c == ' ' || c == '\t'; }
bool är_siffra(char c) { return c >= '0' && c <= '9'; }

// Spaces and tabs removed at both ends.
std::string_view trimma(std::string_view s) {
    while (!s.empty() && är_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && är_blank(s.back())) s.remove_suffix(1);
    return s;
}

// One or two decimal digits after trimming, or -1.
int en_eller_två_siffror(std::string_view part) {
    part = trimma(part);
    if (part.empty() || part.size() > 2) return -1;
    int v = 0;
    for (char c : part) {
        if (!är_siffra(c)) return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Nearest whole number, a value halfway between two going to the even one
// (1.5 -> 2, 2.5 -> 2, 0.5 -> 0). Done by hand so that the result does not
// depend on the floating-point rounding mode. NaN and values outside the
// 32-bit signed range give nothing.
std::optional<std::int32_t> närmaste_heltal(double x) {
    if (!(x >= -2147483648.5 && x <= 2147483647.5)) return std::nullopt;
    double r = std::floor(x);
    const double rest = x - r;  // exact for every value in this range
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

void två_siffror(std::string& out, int v) {
    if (v >= 0 && v <= 99) {
        out.push_back(static_cast<char>('0' + v / 10));
        out.push_back(static_cast<char>('0' + v % 10));
    } else {
        out += std::to_string(v);  // never produced by the engine's own times
    }
}

}  // namespace

double talvärde(std::string_view text) {
    // The number is gathered as its significant digits D and a decimal point
    // position P, value = 0.D x 10^P, then converted once with from_chars (which
    // ignores the locale). Only the first kBehåll significant digits are kept,
    // plus one sticky '1' when a non-zero digit follows them: every halfway
    // point between two doubles has fewer significant digits than that, so the
    // rounding is the same as for the full text, and a 100 MB run of digits
    // costs one pass and no more memory than this buffer.
    //
    // No exponent part and no hexadecimal or octal prefix is read: '1e3' is 1,
    // '0x10' is 0, '010' is 10. A value too large for a double becomes the
    // largest finite double, so a count's number text is always a finite number.
    constexpr std::size_t kBehåll = 800;
    char buf[2 + kBehåll + 1 + 1 + 24];
    char* const siffror = buf + 2;
    std::size_t behållna = 0;
    bool sticky = false;
    std::int64_t punkt = 0;

    const std::size_t n = text.size();
    std::size_t i = 0;
    // Spaces, tabs and line feeds are removed wherever they stand ('2 0' is 20).
    auto nästa = [&]() -> int {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
        return i < n ? static_cast<unsigned char>(text[i]) : -1;
    };

    bool negativ = false;
    int c = nästa();
    if (c == '+' || c == '-') {
        negativ = c == '-';
        ++i;
        c = nästa();
    }
    auto ta_siffra = [&](char d) {
        if (behållna < kBehåll) siffror[behållna++] = d;
        else if (d != '0') sticky = true;
    };
    while (c >= '0' && c <= '9') {
        if (behållna > 0 || c != '0') {
            ta_siffra(static_cast<char>(c));
            ++punkt;
        }
        ++i;
        c = nästa();
    }
    if (c == '.') {
        ++i;
        c = nästa();
        while (c >= '0' && c <= '9') {
            if (behållna == 0 && c == '0') --punkt;
            else ta_siffra(static_cast<char>(c));
            ++i;
            c = nästa();
        }
    }

    if (behållna == 0) return 0.0;  // no number, or only zeros
    constexpr double kStörst = std::numeric_limits<double>::max();
    if (punkt > 310) return negativ ? -kStörst : kStörst;
    if (punkt < -330) return 0.0;

    if (sticky) siffror[behållna++] = '1';
    buf[0] = '0';
    buf[1] = '.';
    char* slut = siffror + behållna;
    *slut++ = 'e';
    slut = std::to_chars(slut, buf + sizeof buf, punkt).ptr;

    double värde = 0.0;
    const auto [ptr, ec] = std::from_chars(buf, slut, värde, std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) värde = punkt > 0 ? kStörst : 0.0;
    else if (ec != std::errc()) värde = 0.0;
    if (std::isinf(värde)) värde = kStörst;
    return negativ ? -värde : värde;
}

Result<std::int32_t> heltal(std::string_view text) {
    // Blanks (spaces, tabs) are removed at both ends; then a sign and at least
    // one digit. A value outside 32 bits fails like any other non-number
    // instead of wrapping, however long the run of digits.
    text = trimma(text);
    bool negativ = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negativ = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return CoreError::NotAWholeNumber;
    std::int64_t v = 0;
    for (char c : text) {
        if (!är_siffra(c)) return CoreError::NotAWholeNumber;
        v = v * 10 + (c - '0');
        if (v > 2147483648LL) return CoreError::NotAWholeNumber;
    }
    if (negativ) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max()) return CoreError::NotAWholeNumber;
    return static_cast<std::int32_t>(v);
}

std::string taltext(double value) {
    // A whole count is its plain decimal digits. A count with a fraction is
    // written in its shortest decimal form that reads back to the same value,
    // with a full stop and never an exponent ('1.5', '0.25'); negative zero is
    // '0'. talvärde never gives NaN or infinity; should one arrive anyway, NaN
    // is written as '0' and infinity as the largest finite double.
    if (std::isnan(value)) return "0";
    if (std::isinf(value)) {
        value = value > 0 ? std::numeric_limits<double>::max()
                          : -std::numeric_limits<double>::max();
    }
    value += 0.0;  // -0 becomes +0
    char buf[400];  // the longest fixed form of a double is about 330 characters
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

ClockTimeText normalisera_tid(std::string_view typed) {
    // Characters are counted as characters, not bytes: 'åå:ää' stays 'åå:ää'.
    const std::string_view först = första_två_tecken(typed);
    const std::string_view sist = sista_två_tecken(typed);
    ClockTimeText out;
    out.reserve(först.size() + 1 + sist.size());
    out.append(först);
    out.push_back(':');
    out.append(sist);
    return out;
}

std::optional<ClockTime> läs_klocktid(std::string_view text) {
    // After the split at the first colon, each part with spaces and tabs
    // removed at both ends must be one or two decimal digits; an empty part or
    // one holding anything else names no time of day.
    const std::size_t kolon = text.find(':');
    if (kolon == std::string_view::npos) return std::nullopt;
    const int timme = en_eller_två_siffror(text.substr(0, kolon));
    const int minut = en_eller_två_siffror(text.substr(kolon + 1));
    if (timme < 0 || timme > 23 || minut < 0 || minut > 59) return std::nullopt;
    return ClockTime{timme, minut};
}

ClockTimeText klocktid(int timme, int minut) {
    ClockTimeText out;
    out.reserve(5);
    två_siffror(out, timme);
    out.push_back(':');
    två_siffror(out, minut);
    return out;
}

Result<ClockTimeText> nästa_klocktid(std::string_view t, std::string_view intervall) {
    const Result<std::int32_t> timme = heltal(första_två_tecken(t));
    if (!timme) return timme.error();
    const Result<std::int32_t> minut = heltal(sista_två_tecken(t));
    if (!minut) return minut.error();

    const std::optional<std::int32_t> summa =
        närmaste_heltal(static_cast<double>(minut.value()) + talvärde(intervall));
    if (!summa) return CoreError::SumOutOfRange;

    // Minute sums of 120 or more carry whole hours and sums below 0 borrow
    // them, wrapping around the day: the result is (hour * 60 + sum) taken
    // modulo 1440. For a time of day and a sum of 0-119 that is exactly one
    // carry of an hour at 60 and a wrap of hour 24 to 0; beyond that it keeps
    // the next ring time a time of day, so an interval of 90 or 150 minutes
    // keeps ringing and a negative interval goes back in time.
    constexpr std::int64_t kDygn = 24 * 60;
    std::int64_t minuter = (static_cast<std::int64_t>(timme.value()) * 60 + *summa) % kDygn;
    if (minuter < 0) minuter += kDygn;
    return klocktid(static_cast<int>(minuter / 60), static_cast<int>(minuter % 60));
}

bool samma_klockslag(const ClockTime& a, const ClockTime& b) {
    return a.timme == b.timme && a.minut == b.minut;
}

std::string_view första_två_tecken(std::string_view s) {
    std::size_t i = 0;
    for (int k = 0; k < 2 && i < s.size(); ++k) i += tecken_bytes(s, i);
    return s.substr(0, i);
}

std::string_view sista_två_tecken(std::string_view s) {
    // One forward pass: character boundaries are only known from the front.
    // With a single character both marks stay at its start.
    std::size_t näst_sista = 0, sista = 0;
    for (std::size_t i = 0; i < s.size(); i += tecken_bytes(s, i)) {
        näst_sista = sista;
        sista = i;
    }
    return s.substr(näst_sista);
}

}  // namespace ringvaka
