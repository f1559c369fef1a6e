// The file register "FileList.Qdx": the names under which questions are stored, in the order
// they are to be used, and the search for the first name with no file behind it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "FileDescriptor.h"

namespace tarnel {

inline constexpr const char* kRegisterName = "FileList.Qdx";

// Reads the register line by line. A line ends at CR, and one LF straight after the CR belongs to
// the line end; any other byte, LF included, is part of the name. Ctrl-Z or the physical end of
// the file ends the register. Only the current line is held in memory, however long it is.
class TFileRegister {
public:
    TFileRegister();
    TFileRegister(const TFileRegister&) = delete;
    TFileRegister& operator=(const TFileRegister&) = delete;

    // Opens the register in the working folder, positioned at its first line.
    void Open();
    // The next line's text; empty at the end of the register.
    std::string ReadName();
    // True when the next byte is Ctrl-Z or there is none.
    bool AtEnd();
    void Close();

private:
    bool Fill();

    TFileDescriptor m_file;
    bool m_endOfFile = false;
    std::size_t m_pos = 0;
    std::size_t m_length = 0;
    std::unique_ptr<char[]> m_buffer;
};

// The first register name with no file behind it, or nullopt when every line's name exists
// (the register is exhausted). The first line is always read, so an empty register yields the
// empty name.
std::optional<std::string> FindFreeFileName();

}  // namespace tarnel
