// The stamp's date and time: the settings a locale's formats imply, and their rendering.
#include <gtest/gtest.h>

#include <time.h>

#include <clocale>
#include <ctime>
#include <string>

#include "LocaleSettings.h"
#include "RegionalSettings.h"

namespace tarnel {
namespace {

// One fixed moment is rendered through settings that come either from format strings or from an
// installed locale. TimeSettingsOfFormat boils a strftime format down to a few settings, and
// FormatTime builds the time from these alone, so details of the format that the settings do not
// hold are lost. Dates keep their whole pattern. The locale tests join both halves and compare the
// date with what the C library prints.
std::tm Moment(int hour, int minute = 38, int second = 32) {
    std::tm moment{};
    // tm counts years from 1900 and months from 0, so 11 below is December.
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 11;
    moment.tm_mday = 15;
    // Nothing here calls mktime, which would work the weekday out, so Tuesday is set by hand to
    // match the date.
    moment.tm_wday = 2;
    moment.tm_hour = hour;
    moment.tm_min = minute;
    moment.tm_sec = second;
    return moment;
}

// twelveHourFormat is what %r stands for in the locale; it may be empty, and %r then still gives a
// twelve-hour clock.
struct TTimeFormatCase {
    const char* name;
    std::string timeFormat;
    std::string twelveHourFormat;
    int hour;
    std::string expected;  // rendered with AM text "AM" and PM text "PM"
};

void PrintTo(const TTimeFormatCase& row, std::ostream* out) {
    *out << row.name;
}

class TimeFormatTest : public ::testing::TestWithParam<TTimeFormatCase> {};

TEST_P(TimeFormatTest, RendersTheTimeAsTheFormatAsks) {
    // The formats say only whether and where the AM or PM text goes; the texts themselves have to
    // be filled in afterwards.
    TRegionalSettings settings =
        TimeSettingsOfFormat(GetParam().timeFormat, GetParam().twelveHourFormat);
    settings.AmText = "AM";
    settings.PmText = "PM";
    EXPECT_EQ(FormatTime(settings, Moment(GetParam().hour)), GetParam().expected);
}

// The hour on a twelve-hour clock is never 0: hours 0 and 12 both show as 12, and 23 shows as 11
// PM. The one separator is what follows the hour and is used twice, so %Hh%Mm%Ss gives 09h38h32
// with no m or final s. Seconds appear even when the format has none, as %-H:%M shows, and a
// format without an hour still gets a padded one.
INSTANTIATE_TEST_SUITE_P(
    Formats, TimeFormatTest,
    ::testing::Values(TTimeFormatCase{"TwentyFourHours", "%H:%M:%S", "", 3, "03:38:32"},
                      TTimeFormatCase{"TwentyFourHoursAfternoon", "%H:%M:%S", "", 15, "15:38:32"},
                      TTimeFormatCase{"CompositeT", "%T", "", 23, "23:38:32"},
                      TTimeFormatCase{"CompositeR", "%R", "", 7, "07:38:32"},
                      TTimeFormatCase{"UnpaddedHour", "%k.%M.%S", "", 3, "3.38.32"},
                      TTimeFormatCase{"DashFlagDropsTheZero", "%-H:%M", "", 9, "9:38:32"},
                      TTimeFormatCase{"SeparatorIsWhatFollowsTheHour", "%Hh%Mm%Ss", "", 9,
                                      "09h38h32"},
                      TTimeFormatCase{"TwelveHoursMorning", "%r", "%I:%M:%S %p", 3, "03:38:32 AM"},
                      TTimeFormatCase{"TwelveHoursMidnight", "%r", "%I:%M:%S %p", 0, "12:38:32 AM"},
                      TTimeFormatCase{"TwelveHoursNoon", "%r", "%I:%M:%S %p", 12, "12:38:32 PM"},
                      TTimeFormatCase{"TwelveHoursEvening", "%I:%M:%S %p", "", 23, "11:38:32 PM"},
                      TTimeFormatCase{"AmPmBeforeTheTime", "%p %l:%M:%S", "", 15, "PM 3:38:32"},
                      TTimeFormatCase{"DefaultTwelveHourFormat", "%r", "", 13, "01:38:32 PM"},
                      TTimeFormatCase{"NoHourAtAll", "%M:%S", "", 5, "05:38:32"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegionalSettingsTest, TwelveHourClockWithoutAmPmTextsShowsNone) {
    TRegionalSettings settings = TimeSettingsOfFormat("%I:%M:%S %p", "");
    // 14 becomes 02, and with no PM text the space before it must go as well.
    EXPECT_EQ(FormatTime(settings, Moment(14, 5, 9)), "02:05:09");
}

TEST(RegionalSettingsTest, ShortDateFollowsThePattern) {
    TRegionalSettings settings;
    settings.ShortDateFormat = "%d.%m.%Y";
    EXPECT_EQ(FormatShortDate(settings, Moment(0)), "15.12.2026");
    settings.ShortDateFormat = "%m/%d/%y";
    EXPECT_EQ(FormatShortDate(settings, Moment(0)), "12/15/26");
    settings.ShortDateFormat = "%Y-%m-%d";
    EXPECT_EQ(FormatShortDate(settings, Moment(0)), "2026-12-15");
}

struct TLocaleCase {
    const char* name;
    const char* locale;
    std::string date;
    std::string time;
};

void PrintTo(const TLocaleCase& row, std::ostream* out) {
    *out << row.name;
}

class InstalledLocaleTest : public ::testing::TestWithParam<TLocaleCase> {};

TEST_P(InstalledLocaleTest, ReadsTheLocalesSettings) {
    // This builds a separate locale object and leaves the program's global locale alone, so the
    // other tests are not affected; it has to be freed at the end.
    const locale_t locale = ::newlocale(LC_ALL_MASK, GetParam().locale, nullptr);
    if (locale == nullptr) {
        // The skip leaves the test here, with no locale object to free.
        GTEST_SKIP() << "the locale " << GetParam().locale
                     << " is not installed here (scripts/deps generates it)";
    }
    const TRegionalSettings settings = RegionalSettingsOfLocale(locale);
    const std::tm moment = Moment(3);
    // The literal pins the known result, while the strftime_l comparison further down would also
    // follow a change in the system's locale data.
    EXPECT_EQ(FormatShortDate(settings, moment), GetParam().date);
    EXPECT_EQ(FormatTime(settings, moment), GetParam().time);
    // The date is exactly what the locale's own short date (date +%x) gives.
    char expected[64] = {};
    ::strftime_l(expected, sizeof expected, "%x", &moment, locale);
    EXPECT_EQ(FormatShortDate(settings, moment), expected);
    ::freelocale(locale);
}

// Hour 3 needs padding in all three, and only the American locale adds AM.
INSTANTIATE_TEST_SUITE_P(
    Locales, InstalledLocaleTest,
    ::testing::Values(TLocaleCase{"Czech", "cs_CZ.UTF-8", "15.12.2026", "03:38:32"},
                      TLocaleCase{"AmericanEnglish", "en_US.UTF-8", "12/15/2026", "03:38:32 AM"},
                      TLocaleCase{"Posix", "C", "12/15/26", "03:38:32"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnel
