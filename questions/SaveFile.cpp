// The buffer every save writes through; the platforms write it out (SaveFilePosix.cpp,
// SaveFileWindows.cpp).
#include "SaveFile.h"

namespace tarnel {

void TSaveFile::Write(std::string_view bytes) {
    if (m_buffer.size() + bytes.size() <= kSaveBufferSize) {
        m_buffer.append(bytes);
        return;
    }
    Flush();
    if (bytes.size() >= kSaveBufferSize) {
        WriteOut(bytes);
    } else {
        m_buffer.append(bytes);
    }
}

void TSaveFile::WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
}

void TSaveFile::Flush() {
    WriteOut(m_buffer);
    m_buffer.clear();
}

}  // namespace tarnel
