// Reading an archive's XML part with pugixml, its text's white space kept.
#include "XmlPart.h"

#include <sstream>

#include "ZipArchive.h"

namespace tarnel {

pugi::xml_document ParseXmlPart(const TZipArchive& archive, const std::string& name, bool needed,
                                const char* what) {
    pugi::xml_document document;
    const std::optional<std::string> part = archive.Part(name);
    if (!part) {
        if (needed) {
            throw TZipFailure(std::string("soubor nemá text ") + what + " (" + name + ")");
        }
        return document;
    }
    // White space between words is text, even where a run holds nothing else.
    const pugi::xml_parse_result parsed =
        document.load_buffer(part->data(), part->size(),
                             pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) {
        throw TZipFailure("část " + name + " nelze přečíst: " + parsed.description());
    }
    return document;
}

std::string XmlText(const pugi::xml_document& document) {
    std::ostringstream text;
    document.save(text, "", pugi::format_raw, pugi::encoding_utf8);
    return text.str();
}

}  // namespace tarnel
