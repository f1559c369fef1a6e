// The user's regional date and time settings, and the date and time of the summary's stamp
// rendered by them.
#pragma once

#include <ctime>
#include <string>

namespace tarnel {

// Texts are UTF-8.
struct TRegionalSettings {
    // The platform's own pattern: strftime's on POSIX systems, a date picture ("d.M.yyyy") on
    // Windows.
    std::string ShortDateFormat = "%m/%d/%y";
    bool TwelveHourClock = false;
    bool HourLeadingZero = true;
    std::string TimeSeparator = ":";
    std::string AmText;
    std::string PmText;
    bool AmPmBeforeTime = false;
};

// The time settings a C library time format implies. `timeFormat` may use %T, %R and %r;
// %r stands for `twelveHourFormat`.
TRegionalSettings TimeSettingsOfFormat(const std::string& timeFormat,
                                       const std::string& twelveHourFormat);

// The user's settings: the process's LC_TIME locale, or Windows' regional settings.
TRegionalSettings CurrentRegionalSettings();

std::string FormatShortDate(const TRegionalSettings& settings, const std::tm& moment);
// Hours, minutes and seconds; minutes and seconds always have two digits.
std::string FormatTime(const TRegionalSettings& settings, const std::tm& moment);

}  // namespace tarnel
