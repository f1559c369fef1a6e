// The user's regional date and time settings, and the date and time of the summary's stamp
// rendered by them.
#pragma once

#include <clocale>
#include <ctime>
#include <string>

namespace tarnel {

// Texts are UTF-8.
struct TRegionalSettings {
    std::string ShortDateFormat = "%m/%d/%y";  // a strftime pattern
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

// The settings of the process's LC_TIME locale, or of `locale`.
TRegionalSettings CurrentRegionalSettings();
TRegionalSettings RegionalSettingsOfLocale(locale_t locale);

std::string FormatShortDate(const TRegionalSettings& settings, const std::tm& moment);
// Hours, minutes and seconds; minutes and seconds always have two digits.
std::string FormatTime(const TRegionalSettings& settings, const std::tm& moment);

}  // namespace tarnel
