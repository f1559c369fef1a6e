// Documents the import cannot read, and what the author can do about them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// The advice for a Word 97–2003 document (.doc).
std::string OldWordDocumentRefusal();
// The advice for a Rich Text document (.rtf).
std::string RichTextRefusal();

// The refusal of bytes that are a .doc or an .rtf whatever the file's name says; nullopt for
// any other bytes.
std::optional<std::string> RefusalOfOldDocument(std::string_view bytes);

}  // namespace tarnel
