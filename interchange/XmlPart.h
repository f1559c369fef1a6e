// A part of a zip archive read as XML (a document's content, styles or numbering).
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace tarnel {

class TZipArchive;

// The part `name` parsed; an empty document where the archive has none and it is not
// `needed`. Throws TZipFailure where a needed part is missing (`what` names the document:
// "dokumentu Word") or a part is no XML.
pugi::xml_document ParseXmlPart(const TZipArchive& archive, const std::string& name, bool needed,
                                const char* what);

// Appends text (UTF-8) to an OpenDocument paragraph so that its spaces stay as they are:
// OpenDocument folds runs of spaces, so a space at either end, or after another, is written as
// <text:s/>, and a tab as <text:tab/>.
void AppendOpenDocumentText(pugi::xml_node paragraph, std::string_view text);

// The XML's text as written, without indentation.
std::string XmlText(const pugi::xml_document& document);

}  // namespace tarnel
