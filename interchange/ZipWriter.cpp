// libzip writing into a buffer it grows, each handle released by its owner.
#include "ZipWriter.h"

#include <zip.h>

#include <deque>

#include "ZipArchive.h"

namespace tarnel {

namespace {

[[noreturn]] void ThrowZipError(zip_error_t* error) {
    const std::string why = zip_error_strerror(error);
    throw TZipFailure("archiv ZIP nelze vytvořit (" + why + ")");
}

}  // namespace

struct TZipWriter::TArchive {
    zip_source_t* buffer = nullptr;  // kept beyond the archive's close, to be read back
    zip_t* zip = nullptr;
    // libzip reads the parts' bytes only when the archive is closed: they are kept till then.
    std::deque<std::string> parts;
    ~TArchive() {
        if (zip != nullptr) {
            zip_discard(zip);
        }
        if (buffer != nullptr) {
            zip_source_free(buffer);
        }
    }
};

TZipWriter::TZipWriter() : m_archive(std::make_unique<TArchive>()) {
    TZipError error;
    m_archive->buffer = zip_source_buffer_create(nullptr, 0, 0, &error.error);
    if (m_archive->buffer == nullptr) {
        ThrowZipError(&error.error);
    }
    // The archive takes the buffer over and frees it at its close; kept to read it back.
    zip_source_keep(m_archive->buffer);
    m_archive->zip = zip_open_from_source(m_archive->buffer, ZIP_TRUNCATE, &error.error);
    if (m_archive->zip == nullptr) {
        ThrowZipError(&error.error);
    }
}

TZipWriter::~TZipWriter() = default;

void TZipWriter::Add(const char* name, std::string_view bytes, TKeeping keeping) {
    zip_t* zip = m_archive->zip;
    const std::string& kept = m_archive->parts.emplace_back(bytes);
    zip_source_t* source = zip_source_buffer(zip, kept.data(), kept.size(), 0);
    if (source == nullptr) {
        ThrowZipError(zip_get_error(zip));
    }
    const zip_int64_t index = zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        ThrowZipError(zip_get_error(zip));
    }
    if (keeping == kStored) {
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
}

std::string TZipWriter::Finish() {
    if (zip_close(m_archive->zip) != 0) {
        ThrowZipError(zip_get_error(m_archive->zip));
    }
    m_archive->zip = nullptr;
    zip_source_t* buffer = m_archive->buffer;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0) {
        ThrowZipError(zip_source_error(buffer));
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
    if (read != static_cast<zip_int64_t>(stat.size)) {
        ThrowZipError(zip_source_error(buffer));
    }
    return bytes;
}

}  // namespace tarnel
