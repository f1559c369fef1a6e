// The POSIX side of the regional settings: the C library's locale data (LC_TIME).
#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <functional>
#include <string_view>

#include "Cp1250.h"
#include "LocaleSettings.h"
#include "RegionalSettings.h"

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

TRegionalSettings SettingsFromLangInfo(const TLangInfo& langInfo) {
    const char* codeset = langInfo(CODESET);
    TRegionalSettings settings = TimeSettingsOfFormat(ToUtf8(langInfo(T_FMT), codeset),
                                                      ToUtf8(langInfo(T_FMT_AMPM), codeset));
    settings.ShortDateFormat = ToUtf8(langInfo(D_FMT), codeset);
    settings.AmText = ToUtf8(langInfo(AM_STR), codeset);
    settings.PmText = ToUtf8(langInfo(PM_STR), codeset);
    return settings;
}

}  // namespace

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

}  // namespace tarnel
