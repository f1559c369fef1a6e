// Reading the C library's locale data and rendering the stamp's date and time.
#include "RegionalSettings.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string_view>

#include "Cp1250.h"

namespace tarnel {

namespace {

using TLangInfo = std::function<const char*(nl_item)>;

// Locale texts come in the locale's own character set; ours are UTF-8.
std::string ToUtf8(const char* text, const char* codeset) {
    const std::string_view input(text);
    if (IsAscii(input) || std::string_view(codeset) == "UTF-8") {
        return std::string(input);
    }
    const iconv_t converter = ::iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        std::string ascii(input);
        std::replace_if(
            ascii.begin(), ascii.end(), [](char c) { return c & 0x80; }, '?');
        return ascii;
    }
    std::string output(input.size() * 4, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    while (inLeft > 0 &&
           ::iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
        // A byte the set does not define becomes a question mark.
        if (outLeft == 0) {
            break;
        }
        *out++ = '?', --outLeft, ++in, --inLeft;
    }
    ::iconv_close(converter);
    output.resize(output.size() - outLeft);
    return output;
}

// The text between position `from` and the next conversion of `format`.
std::string LiteralFrom(const std::string& format, std::size_t from) {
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

TRegionalSettings SettingsFromLangInfo(const TLangInfo& langInfo) {
    const char* codeset = langInfo(CODESET);
    TRegionalSettings settings = TimeSettingsOfFormat(ToUtf8(langInfo(T_FMT), codeset),
                                                      ToUtf8(langInfo(T_FMT_AMPM), codeset));
    settings.ShortDateFormat = ToUtf8(langInfo(D_FMT), codeset);
    settings.AmText = ToUtf8(langInfo(AM_STR), codeset);
    settings.PmText = ToUtf8(langInfo(PM_STR), codeset);
    return settings;
}

std::string TwoDigits(int value) {
    std::array<char, 8> digits{};
    std::snprintf(digits.data(), digits.size(), "%02d", value);
    return digits.data();
}

}  // namespace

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
            if (!separator.empty()) {
                settings.TimeSeparator = separator;
            }
        }
    }
    return settings;
}

TRegionalSettings CurrentRegionalSettings() {
    return SettingsFromLangInfo([](nl_item item) { return ::nl_langinfo(item); });
}

TRegionalSettings RegionalSettingsOfLocale(locale_t locale) {
    return SettingsFromLangInfo([locale](nl_item item) { return ::nl_langinfo_l(item, locale); });
}

std::string FormatShortDate(const TRegionalSettings& settings, const std::tm& moment) {
    std::array<char, 256> text{};
    const std::size_t length =
        std::strftime(text.data(), text.size(), settings.ShortDateFormat.c_str(), &moment);
    return std::string(text.data(), length);
}

std::string FormatTime(const TRegionalSettings& settings, const std::tm& moment) {
    int hour = moment.tm_hour;
    if (settings.TwelveHourClock) {
        hour = hour % 12 == 0 ? 12 : hour % 12;
    }
    std::string time = settings.HourLeadingZero ? TwoDigits(hour) : std::to_string(hour);
    time += settings.TimeSeparator + TwoDigits(moment.tm_min) + settings.TimeSeparator +
            TwoDigits(moment.tm_sec);
    if (!settings.TwelveHourClock) {
        return time;
    }
    const std::string& amPm = moment.tm_hour < 12 ? settings.AmText : settings.PmText;
    if (amPm.empty()) {
        return time;
    }
    return settings.AmPmBeforeTime ? amPm + " " + time : time + " " + amPm;
}

}  // namespace tarnel
