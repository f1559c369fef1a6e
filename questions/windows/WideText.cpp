// Through the core's own UTF-8 decoder and encoder, so that both platforms agree on every byte.
#include "WideText.h"

#include "Cp1250.h"

namespace tarnel {

std::wstring WideOf(std::string_view utf8) {
    std::wstring wide;
    wide.reserve(utf8.size());
    for (std::size_t position = 0; position < utf8.size();) {
        char32_t codePoint = DecodeUtf8(utf8, position);
        if (codePoint == kMalformedUtf8) {
            codePoint = 0xFFFD;
        }
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            wide += static_cast<wchar_t>(0xD800 + (codePoint >> 10));
            wide += static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(codePoint);
        }
    }
    return wide;
}

std::string Utf8Of(std::wstring_view wide) {
    std::string utf8;
    utf8.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t codePoint = static_cast<char16_t>(wide[i]);
        if (codePoint >= 0xD800 && codePoint < 0xDC00 && i + 1 < wide.size() &&
            wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) +
                        (static_cast<char16_t>(wide[++i]) - 0xDC00);
        } else if (codePoint >= 0xD800 && codePoint < 0xE000) {
            codePoint = 0xFFFD;
        }
        AppendUtf8(utf8, codePoint);
    }
    return utf8;
}

std::wstring WidePathOf(std::string_view utf8Path) {
    std::wstring wide = WideOf(utf8Path);
    for (wchar_t& c : wide) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return wide;
}

}  // namespace tarnel
