// A printable test (.pdf) through libharu: A4, the set's name as the title, the questions
// numbered with their answers lettered A to D, page numbers, and the key of right answers on a
// page of its own. The question files' own Windows-1250 bytes are the text: libharu's CP1250
// encoder takes them as they are, with Liberation Sans embedded.
#include <hpdf.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Cp1250.h"
#include "Formats.h"
#include "IoFailure.h"

namespace tarnel {

namespace {

constexpr HPDF_REAL kMargin = 56;  // 2 cm
constexpr HPDF_REAL kTitleSize = 18;
constexpr HPDF_REAL kQuestionSize = 12;
constexpr HPDF_REAL kAnswerSize = 11;
constexpr HPDF_REAL kFooterSize = 9;
// At 12 points a line takes 15.6.
constexpr HPDF_REAL kLeading = 1.3F;  // a line's height, in font sizes
constexpr HPDF_REAL kAnswerIndent = 22;
constexpr HPDF_REAL kQuestionGap = 10;

// libharu reports its errors to a handler and in its return values; the handler keeps the
// first, and the writer checks it after each step, never unwinding through libharu.
struct TPdfError {
    HPDF_STATUS status = HPDF_OK;
    HPDF_STATUS detail = HPDF_OK;
};

// libharu calls this with the pointer that was given to HPDF_New, here the writer's own m_error.
void KeepError(HPDF_STATUS status, HPDF_STATUS detail, void* data) {
    auto* error = static_cast<TPdfError*>(data);
    if (error->status == HPDF_OK) {
        *error = {status, detail};
    }
}

// Freeing the document also frees its pages and fonts, so the handles kept beside it are not
// released one by one.
struct TDocumentFreer {
    void operator()(HPDF_Doc document) const { HPDF_Free(document); }
};

// Title comes first, because text is measured on the current page and Title makes the first one.
// Questions and the key follow, and Finish comes last. Each step draws downwards from m_y and
// leaves it where the next one starts.
class TPrintableTest {
public:
    explicit TPrintableTest(const std::string& fontFolder) : m_pdf(HPDF_New(KeepError, &m_error)) {
        if (!m_pdf) {
            throw std::bad_alloc();
        }
        HPDF_SetCompressionMode(m_pdf.get(), HPDF_COMP_ALL);
        m_regular = Font(fontFolder + "/LiberationSans-Regular.ttf");
        m_bold = Font(fontFolder + "/LiberationSans-Bold.ttf");
    }

    void Title(const std::string& cp1250) {
        NewPage();
        Lines(cp1250, m_bold, kTitleSize, kMargin);
        m_y -= kQuestionGap;
    }

    void Question(std::size_t number, const TQuestion& question) {
        const std::string text = std::to_string(number) + ". " + question.Text;
        const std::array<const std::string*, 4> answers = question.Answers();
        // A question stays on one page with its answers.
        HPDF_REAL height = Height(text, m_bold, kQuestionSize, kMargin) + kQuestionGap;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            // Measured with the same font, size and indent as the drawing below, so that the
            // height matches what is drawn.
            height +=
                Height(Lettered(i, *answers[i]), m_regular, kAnswerSize, kMargin + kAnswerIndent);
        }
        // The lowest 74 points, the margin and twice the footer's size, stay free. A question with
        // one line of text and four one-line answers needs 15.6 + 10 + 4 × 14.3 = 82.8 points, so
        // it moves to a new page when m_y is below 156.8.
        if (m_page == nullptr || m_y - height < kMargin + kFooterSize * 2) {
            NewPage();
        }
        Lines(text, m_bold, kQuestionSize, kMargin);
        for (std::size_t i = 0; i < answers.size(); ++i) {
            Lines(Lettered(i, *answers[i]), m_regular, kAnswerSize, kMargin + kAnswerIndent);
        }
        m_y -= kQuestionGap;
    }

    void Key(const std::vector<TOutgoingQuestion>& questions) {
        NewPage();
        Lines(Utf8ToCp1250("Klíč správných odpovědí"), m_bold, kTitleSize, kMargin);
        m_y -= kQuestionGap;
        for (std::size_t i = 0; i < questions.size(); ++i) {
            // The key may run over several pages, so each line checks for its own room.
            if (m_y - kQuestionSize * kLeading < kMargin + kFooterSize * 2) {
                NewPage();
            }
            // Correct counts from 1: for 3 this gives 'C'.
            const char letter = static_cast<char>('A' + questions[i].question.Correct - 1);
            Lines(std::to_string(i + 1) + ". " + letter, m_regular, kQuestionSize, kMargin);
        }
    }

    // Numbers the pages, and gives the document's bytes.
    std::string Finish() {
        // The footers wait until now because each names the total number of pages, which is known
        // only after the last page is made.
        for (std::size_t i = 0; i < m_pages.size(); ++i) {
            const std::string footer = Utf8ToCp1250("Strana " + std::to_string(i + 1) + " z " +
                                                    std::to_string(m_pages.size()));
            HPDF_Page page = m_pages[i];
            // The width is measured with the page's current font, so the font must be set before
            // it.
            HPDF_Page_SetFontAndSize(page, m_regular, kFooterSize);
            const HPDF_REAL width = HPDF_Page_TextWidth(page, footer.c_str());
            HPDF_Page_BeginText(page);
            // Centred across the page, at half the margin's height, below the area the questions
            // use.
            HPDF_Page_TextOut(page, (HPDF_Page_GetWidth(page) - width) / 2, kMargin / 2,
                              footer.c_str());
            HPDF_Page_EndText(page);
        }
        if (HPDF_SaveToStream(m_pdf.get()) != HPDF_OK) {
            Fail();
        }
        // Catches an error from the footers, whose calls above are not checked one by one.
        ThrowIfFailed();
        std::string bytes(HPDF_GetStreamSize(m_pdf.get()), '\0');
        // On the way in this is the room in the buffer, on the way out the number of bytes read.
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
        const HPDF_STATUS read =
            HPDF_ReadFromStream(m_pdf.get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
        // Reaching the end of the stream is a normal outcome here, but fewer bytes than announced
        // would be a cut-off document.
        if ((read != HPDF_OK && read != HPDF_STREAM_EOF) || size != bytes.size()) {
            Fail();
        }
        return bytes;
    }

private:
    static std::string Lettered(std::size_t answer, const std::string& text) {
        return std::string(1, static_cast<char>('A' + answer)) + ") " + text;
    }

    [[noreturn]] void Fail() {
        throw TPdfFailure("PDF nelze vytvořit (chyba knihovny libharu 0x" + ToHex(m_error.status) +
                          ")");
    }
    void ThrowIfFailed() {
        if (m_error.status != HPDF_OK) {
            Fail();
        }
    }
    static std::string ToHex(HPDF_STATUS status) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string hex;
        // Takes four digits from the highest down, so 0x1015 gives "1015". Bits above the low
        // sixteen are left out.
        for (int shift = 12; shift >= 0; shift -= 4) {
            hex += kDigits[(status >> shift) & 0xF];
        }
        return hex;
    }

    HPDF_Font Font(const std::string& path) {
        // HPDF_TRUE embeds the font. The name returned is the one by which the document knows it,
        // and HPDF_GetFont needs that name, not the path.
        const char* name = HPDF_LoadTTFontFromFile(m_pdf.get(), path.c_str(), HPDF_TRUE);
        if (name == nullptr) {
            throw TPdfFailure("písmo " + path + " nelze načíst");
        }
        HPDF_Font font = HPDF_GetFont(m_pdf.get(), name, "CP1250");
        ThrowIfFailed();
        return font;
    }

    void NewPage() {
        m_page = HPDF_AddPage(m_pdf.get());
        // Checked before the page is used or stored, so m_pages holds no failed page.
        ThrowIfFailed();
        HPDF_Page_SetSize(m_page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        m_pages.push_back(m_page);
        // PDF heights grow upwards from the bottom edge, so writing starts near the page's height
        // and m_y falls with each line.
        m_y = HPDF_Page_GetHeight(m_page) - kMargin;
    }

    // The text broken into lines that fit between `left` and the right margin, at words where
    // it can be.
    std::vector<std::string> Wrapped(const std::string& text, HPDF_Font font, HPDF_REAL size,
                                     HPDF_REAL left) {
        HPDF_Page page = m_page;  // the title made the first page
        // Measuring uses the page's current font and size, so they are set even when the text is
        // only measured.
        HPDF_Page_SetFontAndSize(page, font, size);
        // On A4, about 595 points wide, a question gets some 483 points and an indented answer
        // 461.
        const HPDF_REAL width = HPDF_Page_GetWidth(page) - kMargin - left;
        std::vector<std::string> lines;
        std::string rest = text;
        // An empty text still gives one empty line, so an empty answer keeps its letter's row and
        // its height.
        while (!rest.empty() || lines.empty()) {
            HPDF_UINT fits = HPDF_Page_MeasureText(page, rest.c_str(), width, HPDF_TRUE, nullptr);
            if (fits == 0) {
                // No whole word fits, so the word is cut where the line ends. At least one byte is
                // taken, or the loop would never move on. One byte is one character in
                // Windows-1250.
                fits = std::max<HPDF_UINT>(
                    HPDF_Page_MeasureText(page, rest.c_str(), width, HPDF_FALSE, nullptr), 1);
            }
            fits = std::min<HPDF_UINT>(fits, static_cast<HPDF_UINT>(rest.size()));
            lines.push_back(rest.substr(0, fits));
            rest.erase(0, fits);
            // The spaces at a break do not start the next line. When only spaces are left, the
            // search gives npos, and the minimum erases them all.
            rest.erase(0, std::min(rest.find_first_not_of(' '), rest.size()));
            if (rest.empty()) {
                break;
            }
        }
        return lines;
    }

    HPDF_REAL Height(const std::string& text, HPDF_Font font, HPDF_REAL size, HPDF_REAL left) {
        return static_cast<HPDF_REAL>(Wrapped(text, font, size, left).size()) * size * kLeading;
    }

    void Lines(const std::string& text, HPDF_Font font, HPDF_REAL size, HPDF_REAL left) {
        for (const std::string& line : Wrapped(text, font, size, left)) {
            // Moves down before drawing, so m_y is the baseline of the last line drawn.
            m_y -= size * kLeading;
            HPDF_Page_SetFontAndSize(m_page, font, size);
            HPDF_Page_BeginText(m_page);
            HPDF_Page_TextOut(m_page, left, m_y, line.c_str());
            HPDF_Page_EndText(m_page);
        }
        ThrowIfFailed();
    }

    // Declared before m_pdf so that it exists when HPDF_New gets its address and outlives
    // HPDF_Free. The object must also stay where it was built, as libharu keeps that address.
    TPdfError m_error;
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, TDocumentFreer> m_pdf;
    HPDF_Font m_regular = nullptr;
    HPDF_Font m_bold = nullptr;
    HPDF_Page m_page = nullptr;
    std::vector<HPDF_Page> m_pages;
    HPDF_REAL m_y = 0;
};

}  // namespace

std::string WritePdf(const std::vector<TOutgoingQuestion>& questions,
                     const TExportDetails& details) {
    TPrintableTest test(details.fontFolder);
    // The title comes as UTF-8 and is converted, unlike the questions' texts. An empty one becomes
    // "Test".
    test.Title(Utf8ToCp1250(details.title.empty() ? "Test" : details.title));
    for (std::size_t i = 0; i < questions.size(); ++i) {
        test.Question(i + 1, questions[i].question);
    }
    // Takes the same list in the same order, so the key's numbers match those printed with the
    // questions.
    test.Key(questions);
    return test.Finish();
}

}  // namespace tarnel
