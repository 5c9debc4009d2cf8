// The local time of Europe/Stockholm, worked out from the EU rule alone so the
// long-run tests do not depend on the machine's time-zone database: CET is
// UTC+1, and CEST (UTC+2) runs from 01:00 UTC on the last Sunday of March to
// 01:00 UTC on the last Sunday of October. Instants are milliseconds since
// 1970-01-01 00:00 UTC; days are counted from that date.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/klocktid.h"

namespace ringvaka::sim::stockholm {

inline constexpr std::int64_t kMsPerMinute = 60'000;
inline constexpr std::int64_t kMsPerDay = 86'400'000;
inline constexpr int kCet = 60;    // minutes east of UTC
inline constexpr int kCest = 120;

struct Date {
    int year = 1970, month = 1, day = 1;
};

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
constexpr std::int64_t days_from_date(int y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr Date date_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return Date{static_cast<int>(yoe + era * 400) + (m <= 2), m, d};
}

constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// 0 for Sunday; 1970-01-01 was a Thursday.
constexpr int weekday(std::int64_t days) {
    const std::int64_t w = (days + 4) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

constexpr std::int64_t last_sunday(int year, int month) {
    const std::int64_t last = days_from_date(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) - 1;
    return last - weekday(last);
}

// The two changes of a year, as UTC instants.
constexpr std::int64_t summer_begins(int year) { return last_sunday(year, 3) * kMsPerDay + 3'600'000; }
constexpr std::int64_t summer_ends(int year) { return last_sunday(year, 10) * kMsPerDay + 3'600'000; }

// Minutes east of UTC at a UTC instant.
constexpr int offset_at(std::int64_t utc_ms) {
    const int year = date_from_days(floor_div(utc_ms, kMsPerDay)).year;
    return utc_ms >= summer_begins(year) && utc_ms < summer_ends(year) ? kCest : kCet;
}

constexpr std::int64_t local_ms(std::int64_t utc_ms) { return utc_ms + offset_at(utc_ms) * kMsPerMinute; }

// The hour and minute the wall clock shows at a UTC instant.
constexpr ClockTime clock_at(std::int64_t utc_ms) {
    const std::int64_t in_day = local_ms(utc_ms) - floor_div(local_ms(utc_ms), kMsPerDay) * kMsPerDay;
    return ClockTime{static_cast<int>(in_day / 3'600'000), static_cast<int>(in_day / kMsPerMinute % 60)};
}

// The local date (as a day number) at a UTC instant.
constexpr std::int64_t local_day(std::int64_t utc_ms) { return floor_div(local_ms(utc_ms), kMsPerDay); }

// The UTC instant at which local minute `minute_of_day` of local day `day`
// begins under the given offset, or -1 when the clock never shows that minute
// under that offset (the hour skipped in spring, or the wrong offset).
constexpr std::int64_t minute_begins(std::int64_t day, int minute_of_day, int offset) {
    const std::int64_t utc = (day * 1440 + minute_of_day - offset) * kMsPerMinute;
    return offset_at(utc) == offset ? utc : -1;
}

inline std::string date_text(std::int64_t day) {
    const Date d = date_from_days(day);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

// "2026-03-29 01:59:17.345 CET" for a UTC instant.
inline std::string local_text(std::int64_t utc_ms) {
    const std::int64_t l = local_ms(utc_ms);
    const std::int64_t in_day = l - floor_div(l, kMsPerDay) * kMsPerDay;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d.%03d %s", date_text(floor_div(l, kMsPerDay)).c_str(),
                  static_cast<int>(in_day / 3'600'000), static_cast<int>(in_day / 60'000 % 60),
                  static_cast<int>(in_day / 1000 % 60), static_cast<int>(in_day % 1000),
                  offset_at(utc_ms) == kCest ? "CEST" : "CET");
    return buf;
}

}  // namespace ringvaka::sim::stockholm
