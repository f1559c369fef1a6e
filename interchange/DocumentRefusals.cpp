// Word 97–2003 and Rich Text documents: told by their first bytes, refused with advice.
#include "DocumentRefusals.h"

namespace tarnel {

namespace {

// Every Word 97–2003 document is a compound file, which starts so.
constexpr std::string_view kCompoundFile = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view kRichText = "{\\rtf";

}  // namespace

std::string OldWordDocumentRefusal() {
    return "dokument Word 97–2003 (.doc) neumím přečíst; otevřete ho ve Wordu nebo v LibreOffice "
           "Writeru, uložte ho přes Soubor › Uložit jako s typem „Dokument Word (.docx)“ a "
           "importujte soubor .docx";
}

std::string RichTextRefusal() {
    return "dokument RTF (.rtf) neumím přečíst; otevřete ho ve Wordu nebo v LibreOffice Writeru, "
           "uložte ho přes Soubor › Uložit jako s typem „Dokument Word (.docx)“ a importujte "
           "soubor .docx";
}

std::optional<std::string> RefusalOfOldDocument(std::string_view bytes) {
    if (bytes.starts_with(kCompoundFile)) {
        return OldWordDocumentRefusal();
    }
    if (bytes.starts_with(kRichText)) {
        return RichTextRefusal();
    }
    return std::nullopt;
}

}  // namespace tarnel
