// A workbook's questions, and the shortest text that reads back as the same number.
#include "SheetText.h"

#include <array>
#include <charconv>

#include "IncomingQuestions.h"
#include "ZipArchive.h"

namespace tarnel {

TIncoming ReadWorkbook(std::string_view bytes, const std::string& defaultAuthor, const char* what,
                       TSheetRows sheetRows) {
    TIncomingQuestions incoming(defaultAuthor);
    try {
        const TZipArchive archive(bytes);
        ReadTableQuestions(sheetRows(archive), incoming);
    } catch (const TZipFailure& failure) {
        incoming.Refuse(0, std::string(what) + " nelze přečíst: " + failure.what());
    }
    return incoming.Finish();
}

std::string ShownNumber(std::string_view value) {
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size()) {
        return std::string(value);
    }
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), number);
    return std::string(text.data(), written.ptr);
}

}  // namespace tarnel
