// The Windows side of the regional settings: the user's own, as Windows' regional settings
// panel keeps them.
#include <windows.h>

#include <ctime>

#include "RegionalSettings.h"
#include "WideText.h"

namespace tarnel {

namespace {

std::string LocaleText(LCTYPE item) {
    wchar_t text[128] = {};
    if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, text, 128) == 0) {
        return {};
    }
    return Utf8Of(text);
}

}  // namespace

TRegionalSettings CurrentRegionalSettings() {
    TRegionalSettings settings;
    settings.ShortDateFormat = LocaleText(LOCALE_SSHORTDATE);
    settings.TwelveHourClock = LocaleText(LOCALE_ITIME) == "0";
    settings.HourLeadingZero = LocaleText(LOCALE_ITLZERO) == "1";
    settings.TimeSeparator = LocaleText(LOCALE_STIME);
    settings.AmText = LocaleText(LOCALE_S1159);
    settings.PmText = LocaleText(LOCALE_S2359);
    settings.AmPmBeforeTime = LocaleText(LOCALE_ITIMEMARKPOSN) == "1";
    return settings;
}

std::string FormatShortDate(const TRegionalSettings& settings, const std::tm& moment) {
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(moment.tm_year + 1900);
    date.wMonth = static_cast<WORD>(moment.tm_mon + 1);
    date.wDay = static_cast<WORD>(moment.tm_mday);
    date.wDayOfWeek = static_cast<WORD>(moment.tm_wday);
    const std::wstring picture = WideOf(settings.ShortDateFormat);
    wchar_t text[256] = {};
    const bool userPicture = picture.empty();
    if (::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, userPicture ? DATE_SHORTDATE : 0, &date,
                          userPicture ? nullptr : picture.c_str(), text, 256, nullptr) == 0) {
        return {};
    }
    return Utf8Of(text);
}

}  // namespace tarnel
