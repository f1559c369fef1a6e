// Fuzzes the reader of a zipped format (TARNEL_FUZZ_FORMAT: the sheets Xlsx and Ods, the
// documents Docx and Odt) past its zip
// archive: the input is the text of each part the reader looks for, in a fixed order, as
// libFuzzer's data provider cuts it (anywhere, so the XML ends at any byte), zipped in memory
// with libzip. Any parts end in questions or refusals, never a crash, a hang or a leak.
#include <fuzzer/FuzzedDataProvider.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Interchange.h"

namespace {

// The parts each reader looks for; an empty text leaves the part out.
std::vector<const char*> PartNames(tarnel::TFormat format) {
    switch (format) {
        case tarnel::TFormat::Xlsx:
            return {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml",
                    "xl/sharedStrings.xml"};
        case tarnel::TFormat::Docx:
            return {"word/document.xml", "word/styles.xml", "word/numbering.xml"};
        case tarnel::TFormat::Odt:
            return {"content.xml", "styles.xml"};
        default:
            return {"mimetype", "content.xml"};
    }
}

struct TSourceFreer {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// The parts zipped in memory; "" where libzip cannot (it then never reaches the reader).
std::string Zipped(const std::vector<std::pair<const char*, std::string>>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, TSourceFreer> buffer(
        zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_error_fini(&error);
    if (!buffer) {
        return "";
    }
    zip_source_keep(buffer.get());
    zip_t* zip = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, nullptr);
    if (zip == nullptr) {
        return "";
    }
    for (const auto& [name, text] : parts) {
        zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
        if (source == nullptr || zip_file_add(zip, name, source, 0) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return "";
        }
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return "";
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer.get(), &stat) != 0 || zip_source_open(buffer.get()) != 0) {
        return "";
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    return read == static_cast<zip_int64_t>(stat.size) ? bytes : "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tarnel::TFormat format = tarnel::TFormat::TARNEL_FUZZ_FORMAT;
    FuzzedDataProvider provider(data, size);
    std::vector<std::pair<const char*, std::string>> parts;
    for (const char* name : PartNames(format)) {
        std::string text = provider.ConsumeRandomLengthString(size);
        if (!text.empty()) {
            parts.emplace_back(name, std::move(text));
        }
    }
    const std::string archive = Zipped(parts);
    const tarnel::TIncoming incoming = tarnel::ReadQuestions(format, archive, "unknown");
    if (incoming.questions.empty() && incoming.refusals.empty()) {
        __builtin_trap();  // a file must give a question or say why not
    }
    for (const tarnel::TIncomingQuestion& question : incoming.questions) {
        if (question.question.Correct < 1 || question.question.Correct > 4 || question.line == 0) {
            __builtin_trap();
        }
    }
    return 0;
}
