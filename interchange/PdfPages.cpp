// poppler gives the words of a page with their boxes. Its own reading order follows the blocks
// it finds, which takes a row of answers set in columns apart; the lines are made here from the
// boxes instead, as the page shows them, a word joining the line it stands beside.
#include "PdfPages.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

namespace tarnel {

namespace {

// The longest a PDF is read: a page that takes long is finished first.
constexpr std::chrono::seconds kLongestReading{60};

struct TPlacedWord {
    TPdfWord word;
    double left = 0;
    double top = 0;
    double bottom = 0;
};

// "ABCDEF+LiberationSans-Bold", "Arial-BoldMT", "Calibri,Bold": the face's name says it.
bool IsBoldFont(std::string_view name) {
    for (const std::string_view bold : {"Bold", "bold", "Black", "Heavy"}) {
        if (name.find(bold) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// poppler writes what it finds wrong in a file to standard error; the refusal says it here.
void Quiet(const std::string& /*message*/, void* /*closure*/) {}

// True where the file ends as a PDF ends: a file cut short may still be opened by poppler's
// repair, with the pages it lost missing.
bool EndsAsPdf(std::string_view bytes) {
    const std::string_view tail =
        bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 1024));
    return tail.find("%%EOF") != std::string_view::npos;
}

TPdfPage LinesOf(std::vector<TPlacedWord> words) {
    std::ranges::sort(words, [](const TPlacedWord& a, const TPlacedWord& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    struct TBand {
        double top = 0;
        double bottom = 0;
        std::vector<TPlacedWord> words;
    };
    std::vector<TBand> bands;
    for (TPlacedWord& word : words) {
        // A word beside the line: more than half of the lower of the two overlaps it.
        const double height = word.bottom - word.top;
        if (!bands.empty()) {
            TBand& line = bands.back();
            const double overlap =
                std::min(line.bottom, word.bottom) - std::max(line.top, word.top);
            if (overlap > 0.5 * std::min(height, line.bottom - line.top)) {
                line.top = std::min(line.top, word.top);
                line.bottom = std::max(line.bottom, word.bottom);
                line.words.push_back(std::move(word));
                continue;
            }
        }
        bands.push_back({word.top, word.bottom, {}});
        bands.back().words.push_back(std::move(word));
    }
    TPdfPage page;
    for (TBand& band : bands) {
        std::ranges::sort(
            band.words, [](const TPlacedWord& a, const TPlacedWord& b) { return a.left < b.left; });
        TPdfLine line;
        for (TPlacedWord& placed : band.words) {
            line.words.push_back(std::move(placed.word));
        }
        page.push_back(std::move(line));
    }
    return page;
}

}  // namespace

std::vector<TPdfPage> ReadPdfPages(std::string_view bytes) {
    poppler::set_debug_error_function(Quiet, nullptr);
    if (!bytes.starts_with("%PDF-") &&
        bytes.substr(0, 1024).find("%PDF-") == std::string_view::npos) {
        throw TPdfUnreadable("soubor není PDF");
    }
    if (!EndsAsPdf(bytes)) {
        throw TPdfUnreadable(
            "PDF je neúplné, chybí jeho konec (soubor se nejspíš nestáhl nebo neuložil celý)");
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw TPdfUnreadable("PDF je příliš velké");
    }
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!document) {
        throw TPdfUnreadable("PDF je poškozené");
    }
    if (document->is_locked()) {
        throw TPdfUnreadable("PDF je chráněné heslem");
    }
    const int pages = document->pages();
    if (pages > kMostPdfPages) {
        throw TPdfUnreadable("PDF má " + std::to_string(pages) + " stran, čte se nejvýš " +
                             std::to_string(kMostPdfPages));
    }
    const auto started = std::chrono::steady_clock::now();
    std::size_t text = 0;
    std::vector<TPdfPage> read;
    for (int index = 0; index < pages; ++index) {
        if (std::chrono::steady_clock::now() - started > kLongestReading) {
            throw TPdfUnreadable("čtení PDF trvalo přes minutu, soubor je nejspíš poškozený");
        }
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        if (!page) {
            throw TPdfUnreadable("stranu " + std::to_string(index + 1) + " PDF nelze přečíst");
        }
        std::vector<TPlacedWord> words;
        for (const poppler::text_box& box :
             page->text_list(poppler::page::text_list_include_font)) {
            // Text set upright only: a vertical note in the margin is no part of a question.
            if (box.rotation() != 0) {
                continue;
            }
            const poppler::byte_array utf8 = box.text().to_utf8();
            text += utf8.size();
            if (text > kMostPdfText) {
                throw TPdfUnreadable("PDF obsahuje víc textu, než se čte");
            }
            const poppler::rectf place = box.bbox();
            words.push_back(
                {.word = {.text = std::string(utf8.begin(), utf8.end()),
                          .bold = box.has_font_info() && IsBoldFont(box.get_font_name())},
                 .left = place.left(),
                 .top = place.top(),
                 .bottom = place.bottom()});
        }
        read.push_back(LinesOf(std::move(words)));
    }
    return read;
}

}  // namespace tarnel
