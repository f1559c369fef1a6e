// A part of a zip archive read as XML (a document's content, styles or numbering).
#pragma once

#include <pugixml.hpp>

#include <string>

namespace tarnel {

class TZipArchive;

// The part `name` parsed; an empty document where the archive has none and it is not
// `needed`. Throws TZipFailure where a needed part is missing (`what` names the document:
// "dokumentu Word") or a part is no XML.
pugi::xml_document ParseXmlPart(const TZipArchive& archive, const std::string& name, bool needed,
                                const char* what);

// The XML's text as written, without indentation.
std::string XmlText(const pugi::xml_document& document);

}  // namespace tarnel
