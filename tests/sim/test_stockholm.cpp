// The Stockholm local time the long run is measured in: the two clock changes
// of the EU rule at their exact instants, and, where the system has a zone
// database, agreement with it over the whole simulated span.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "stockholm.h"

namespace ringvaka::sim::stockholm {
namespace {

std::int64_t utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return days_from_date(y, mo, d) * kMsPerDay + ((h * 60 + mi) * 60 + s) * 1000 + ms;
}

TEST(StockholmTime, LocalTimeAroundTheChanges) {
    const struct {
        std::int64_t utc;
        const char* local;
    } cases[] = {
        {utc(2026, 1, 10, 0, 0), "2026-01-10 01:00:00.000 CET"},
        {utc(2026, 3, 29, 0, 59, 59, 999), "2026-03-29 01:59:59.999 CET"},
        {utc(2026, 3, 29, 1, 0), "2026-03-29 03:00:00.000 CEST"},
        {utc(2026, 6, 30, 22, 0), "2026-07-01 00:00:00.000 CEST"},
        {utc(2026, 10, 25, 0, 59, 59, 999), "2026-10-25 02:59:59.999 CEST"},
        {utc(2026, 10, 25, 1, 0), "2026-10-25 02:00:00.000 CET"},
        {utc(2026, 12, 31, 23, 30), "2027-01-01 00:30:00.000 CET"},
        {utc(2027, 3, 28, 1, 0), "2027-03-28 03:00:00.000 CEST"},
        {utc(2027, 10, 31, 0, 59), "2027-10-31 02:59:00.000 CEST"},
    };
    for (const auto& c : cases) EXPECT_EQ(local_text(c.utc), c.local);
}

TEST(StockholmTime, LastSundays) {
    EXPECT_EQ(date_text(last_sunday(2026, 3)), "2026-03-29");
    EXPECT_EQ(date_text(last_sunday(2026, 10)), "2026-10-25");
    EXPECT_EQ(date_text(last_sunday(2027, 3)), "2027-03-28");
    EXPECT_EQ(date_text(last_sunday(2027, 10)), "2027-10-31");
    // A month whose last day is a Sunday.
    EXPECT_EQ(date_text(last_sunday(2024, 3)), "2024-03-31");
}

TEST(StockholmTime, MinutesSkippedAndRepeated) {
    const std::int64_t spring = days_from_date(2026, 3, 29), autumn = days_from_date(2026, 10, 25);
    EXPECT_EQ(minute_begins(spring, 2 * 60 + 30, kCet), -1);
    EXPECT_EQ(minute_begins(spring, 2 * 60 + 30, kCest), -1);
    EXPECT_EQ(minute_begins(spring, 1 * 60 + 59, kCet), utc(2026, 3, 29, 0, 59));
    EXPECT_EQ(minute_begins(spring, 3 * 60, kCest), utc(2026, 3, 29, 1, 0));
    EXPECT_EQ(minute_begins(autumn, 2 * 60 + 30, kCest), utc(2026, 10, 25, 0, 30));
    EXPECT_EQ(minute_begins(autumn, 2 * 60 + 30, kCet), utc(2026, 10, 25, 1, 30));
    EXPECT_EQ(minute_begins(autumn, 3 * 60, kCest), -1);
}

#if defined(__unix__) || defined(__APPLE__)
// Sets TZ for the life of the object and puts back what was there.
class ZoneFor {
public:
    explicit ZoneFor(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneFor() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    ZoneFor(const ZoneFor&) = delete;
    ZoneFor& operator=(const ZoneFor&) = delete;

private:
    std::optional<std::string> old_;
};
#endif

TEST(StockholmTime, AgreesWithTheSystemZoneDatabase) {
#if defined(__unix__) || defined(__APPLE__)
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Stockholm"))
        GTEST_SKIP() << "no zone database for Europe/Stockholm";
    ZoneFor zone("Europe/Stockholm");
    auto compare = [](std::int64_t ms) {
        const std::time_t t = static_cast<std::time_t>(ms / 1000);
        std::tm tm{};
        ASSERT_NE(localtime_r(&t, &tm), nullptr);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.000 %s", tm.tm_year + 1900,
                      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                      tm.tm_isdst > 0 ? "CEST" : "CET");
        ASSERT_EQ(local_text(ms), buf);
    };
    // Every 7 min 13 s over the simulated span and a little beyond, and each
    // side of every change.
    for (std::int64_t ms = utc(2026, 1, 1, 0, 0); ms < utc(2027, 12, 31, 0, 0); ms += 433'000) {
        compare(ms);
        if (::testing::Test::HasFatalFailure()) return;
    }
    for (int year : {2026, 2027}) {
        for (std::int64_t change : {summer_begins(year), summer_ends(year)}) {
            compare(change - 1000);
            compare(change);
        }
    }
#else
    GTEST_SKIP() << "localtime_r is not available here";
#endif
}

}  // namespace
}  // namespace ringvaka::sim::stockholm
