// The printed test prints exactly what it printed when it was part of the formats library: a
// small Czech set printed in two groups with a fixed seed, as .pdf, .docx and .odt, against the
// files printed then (data/printing). A document's parts carry the time it was made; only that
// is left aside.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "ProgramRun.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::ReadFile;

const std::filesystem::path kPrinted = std::filesystem::path(TARNEL_TEST_DATA) / "printing";

struct TZipClose {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};

// Each part of a zip archive by its name, in the archive's order, with how it is kept.
std::map<std::string, std::string> PartsOf(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    std::unique_ptr<zip_t, TZipClose> zip(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(source);
        ADD_FAILURE() << "not a zip archive";
        return {};
    }
    std::map<std::string, std::string> parts;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        EXPECT_EQ(zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &stat), 0);
        std::string part(static_cast<std::size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0);
        EXPECT_NE(file, nullptr);
        if (file != nullptr) {
            EXPECT_EQ(zip_fread(file, part.data(), stat.size), static_cast<zip_int64_t>(stat.size));
            zip_fclose(file);
        }
        parts[std::to_string(i) + " " + stat.name + " kept by " +
              std::to_string(stat.comp_method)] = std::move(part);
    }
    return parts;
}

class PrintedAsBeforeTest : public test::TTempFolderTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(PrintedAsBeforeTest, TwoGroupsWithAFixedSeedPrintAsBefore) {
    const std::string extension = GetParam();
    std::filesystem::copy(kPrinted / "set", ".");
    const std::string file = "zemepis." + extension;
    const test::TProgramRun run = test::RunProgram(
        TARNEL_REGISTER_TOOL,
        {"--export", file, "--title", "Zeměpis 4.A", "--variants", "2", "--seed", "4242"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<std::string> printed = ReadFile(file);
    const std::optional<std::string> before = ReadFile((kPrinted / file).string());
    ASSERT_TRUE(printed && before);
    if (extension == "pdf") {
        // libharu writes no time into the PDF: the same bytes.
        EXPECT_EQ(*printed, *before);
    } else {
        EXPECT_EQ(PartsOf(*printed), PartsOf(*before));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PrintedAsBeforeTest, ::testing::Values("pdf", "docx", "odt"));

}  // namespace
}  // namespace tarnel
