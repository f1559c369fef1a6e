// Register names as paths, and the numbers in them.
#include "FileNames.h"

#include "Cp1250.h"
#include "IoFailure.h"

namespace tarnel {

bool IsValidFileName(std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 32) {
            return false;
        }
    }
    return !name.empty();
}

std::string PathOfName(std::string_view name) {
    if (!IsValidFileName(name)) {
        throw TIoFailure(IoCode::InvalidFilename);
    }
    // Register names are nearly always ASCII, which is the same in both encodings.
    return IsAscii(name) ? std::string(name) : Cp1250ToUtf8(name);
}

bool CanHoldAQuestion(std::string_view name) {
    return IsValidFileName(name) && StaysInFolder(name);
}

std::optional<TNumberedName> SplitNumberedName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t stem = dot == std::string_view::npos ? name.size() : dot;
    std::size_t start = stem;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') {
        --start;
    }
    if (start == stem) {
        return std::nullopt;
    }
    return TNumberedName{name.substr(0, start), name.substr(start, stem - start),
                         name.substr(stem)};
}

}  // namespace tarnel
