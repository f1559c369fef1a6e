// Rendering the stamp's time by the regional settings, and the time settings a C library time
// format implies.
#include "RegionalSettings.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace tarnel {

namespace {

// The text between position `from` and the next conversion of `format`.
std::string LiteralFrom(const std::string& format, std::size_t from) {
    // Turns %% into a single % and stops at any other percent sign, so "%H:%M" read from position
    // 2 gives ":".
    std::string literal;
    for (std::size_t i = from; i < format.size(); ++i) {
        if (format[i] != '%') {
            literal += format[i];
        } else if (i + 1 < format.size() && format[i + 1] == '%') {
            literal += '%', ++i;
        } else {
            break;
        }
    }
    return literal;
}

// Expands one level only: text taken from `twelveHourFormat` is not expanded again. Other
// conversions are copied with both characters consumed, so the second half of %% never starts a
// conversion.
std::string ExpandCompositeTime(const std::string& format, const std::string& twelveHourFormat) {
    std::string expanded;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            expanded += format[i];
            continue;
        }
        const char conversion = format[++i];
        if (conversion == 'T') {
            expanded += "%H:%M:%S";
        } else if (conversion == 'R') {
            expanded += "%H:%M";
        } else if (conversion == 'r') {
            expanded += twelveHourFormat.empty() ? "%I:%M:%S %p" : twelveHourFormat;
        } else {
            expanded += '%';
            expanded += conversion;
        }
    }
    return expanded;
}

std::string TwoDigits(int value) {
    std::array<char, 8> digits{};
    std::snprintf(digits.data(), digits.size(), "%02d", value);
    return digits.data();
}

}  // namespace

// The first hour conversion settles the clock, the padding and the separator; later ones are
// ignored. "%I:%M:%S %p" gives a twelve-hour clock with a leading zero, ":" and the AM/PM text
// after the time. A format without an hour keeps the defaults.
TRegionalSettings TimeSettingsOfFormat(const std::string& timeFormat,
                                       const std::string& twelveHourFormat) {
    const std::string format = ExpandCompositeTime(timeFormat, twelveHourFormat);
    TRegionalSettings settings;
    bool hourSeen = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        std::size_t at = i + 1;
        // The first flag alone decides the padding, though the loop below skips a whole run of
        // flags: %-I drops the zero, and %0k adds one that plain %k lacks.
        const bool noPadding = at < format.size() && (format[at] == '-' || format[at] == '_');
        const bool zeroPadding = at < format.size() && format[at] == '0';
        while (at < format.size() &&
               std::string_view("-_0^#").find(format[at]) != std::string_view::npos) {
            ++at;
        }
        if (at == format.size()) {
            break;
        }
        const char conversion = format[at];
        // Going on from the conversion character consumes %% as a pair.
        i = at;
        if (conversion == 'p' || conversion == 'P') {
            settings.AmPmBeforeTime = !hourSeen;
        } else if (!hourSeen &&
                   std::string_view("HkIl").find(conversion) != std::string_view::npos) {
            hourSeen = true;
            settings.TwelveHourClock = conversion == 'I' || conversion == 'l';
            settings.HourLeadingZero =
                zeroPadding || (!noPadding && (conversion == 'H' || conversion == 'I'));
            const std::string separator = LiteralFrom(format, at + 1);
            // An hour followed directly by another conversion has no separator of its own and
            // keeps the default colon.
            if (!separator.empty()) {
                settings.TimeSeparator = separator;
            }
        }
    }
    return settings;
}

std::string FormatTime(const TRegionalSettings& settings, const std::tm& moment) {
    int hour = moment.tm_hour;
    if (settings.TwelveHourClock) {
        // Hours 0 and 12 both read 12, and 13 reads 1.
        hour = hour % 12 == 0 ? 12 : hour % 12;
    }
    std::string time = settings.HourLeadingZero ? TwoDigits(hour) : std::to_string(hour);
    time += settings.TimeSeparator + TwoDigits(moment.tm_min) + settings.TimeSeparator +
            TwoDigits(moment.tm_sec);
    if (!settings.TwelveHourClock) {
        return time;
    }
    // Chosen by `tm_hour`, because `hour` has already lost the half of the day.
    const std::string& amPm = moment.tm_hour < 12 ? settings.AmText : settings.PmText;
    if (amPm.empty()) {
        return time;
    }
    return settings.AmPmBeforeTime ? amPm + " " + time : time + " " + amPm;
}

}  // namespace tarnel
