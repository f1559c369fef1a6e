// A zip archive made in memory (an .ods, .docx or .odt file), written through libzip.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tarnel {

class TZipWriter {
public:
    // How a part is kept: compressed, or stored as it is (an OpenDocument's "mimetype").
    enum TKeeping { kCompressed, kStored };

    // Throws TZipFailure when libzip cannot start an archive.
    TZipWriter();
    ~TZipWriter();
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    // Adds a part, a copy of its bytes. Throws TZipFailure.
    void Add(const char* name, std::string_view bytes, TKeeping keeping = kCompressed);
    // The archive's bytes; nothing can be added afterwards. Throws TZipFailure.
    std::string Finish();

private:
    struct TArchive;
    std::unique_ptr<TArchive> m_archive;
};

}  // namespace tarnel
