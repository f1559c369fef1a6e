// The printable test as a Writer document (.odt) to edit before printing: the same groups, name
// lines and keys as the PDF, with the questions a numbered list and their answers a lettered
// list nested in it, the paragraph styles "Otázka" and "Odpověď", the keys together after the
// last group and page numbers in the footer.
#include <pugixml.hpp>

#include <initializer_list>
#include <utility>

#include "Cp1250.h"
#include "PrintableFormats.h"
#include "PrintableGroups.h"
#include "XmlPart.h"
#include "ZipWriter.h"

namespace tarnel {

namespace {

// The bytes of the package's "mimetype" entry, with no newline after them. The manifest repeats
// the same type for "/", so the two change together.
constexpr std::string_view kMimeType = "application/vnd.oasis.opendocument.text";

// Names the parts WriteOdtTest puts in the package, apart from "mimetype" and the manifest itself.
// A part added there needs an entry here as well, under the same path.
constexpr std::string_view kManifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
    "manifest:version=\"1.2\">"
    "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
    "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
    "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
    "</manifest:manifest>";

// Joins the two parts: ContentXml refers to the list style by this name and StylesXml defines it.
// If they differed, the lists would lose their numbers and letters.
constexpr const char* kQuestionList = "Otazky";

pugi::xml_node Root(pugi::xml_document& document, const char* name) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child(name);
    for (const auto& [prefix, uri] : std::initializer_list<std::pair<const char*, const char*>>{
             {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
             {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
             {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
             {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
             {"xmlns:svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"}}) {
        root.append_attribute(prefix) = uri;
    }
    root.append_attribute("office:version") = "1.2";
    return root;
}

// A paragraph of this style with this text (UTF-8).
pugi::xml_node Paragraph(pugi::xml_node parent, const char* style, const std::string& text) {
    pugi::xml_node paragraph = parent.append_child("text:p");
    paragraph.append_attribute("text:style-name") = style;
    AppendOpenDocumentText(paragraph, text);
    return paragraph;
}

// Goes through the groups twice, first for the tests and then for the keys, so that no key lands
// between two tests. Apart from the two page-breaking styles made here, the paragraph style names
// it uses are those StylesXml defines, and a renamed style has to change in both.
std::string ContentXml(const std::vector<std::vector<TQuestion>>& groups,
                       const TPrintDetails& details) {
    pugi::xml_document document;
    pugi::xml_node root = Root(document, "office:document-content");
    // A group's title after another group's questions starts a page, as the first key does.
    pugi::xml_node automatic = root.append_child("office:automatic-styles");
    // Each new style takes its look from its parent and adds only the page break, so an edit to
    // "Nazev" or "Klic" in the document reaches these titles too.
    for (const auto& [name, parent] :
         {std::pair{"NazevNaNoveStrane", "Nazev"}, std::pair{"KlicNaNoveStrane", "Klic"}}) {
        pugi::xml_node newPage = automatic.append_child("style:style");
        newPage.append_attribute("style:name") = name;
        newPage.append_attribute("style:family") = "paragraph";
        newPage.append_attribute("style:parent-style-name") = parent;
        newPage.append_child("style:paragraph-properties").append_attribute("fo:break-before") =
            "page";
    }
    pugi::xml_node text = root.append_child("office:body").append_child("office:text");
    const std::string title = TestTitle(details);
    for (std::size_t group = 0; group < groups.size(); ++group) {
        // The first title already stands at the top of the document and needs no break before it.
        Paragraph(text, group == 0 ? "Nazev" : "NazevNaNoveStrane", title);
        if (groups.size() > 1) {
            Paragraph(text, "Skupina", GroupName(group));
        }
        Paragraph(text, "Jmeno", NameLine());
        // Each group's list is a list of its own, so its numbers start at 1.
        pugi::xml_node list = text.append_child("text:list");
        list.append_attribute("text:style-name") = kQuestionList;
        for (const TQuestion& question : groups[group]) {
            pugi::xml_node item = list.append_child("text:list-item");
            // The questions and answers hold Windows-1250 bytes and are converted here, while the
            // title, group names and labels are UTF-8 already.
            Paragraph(item, "Otazka", Cp1250ToUtf8(question.Text));
            // Put inside the question's own item, this list is one level deeper. It names no
            // style, so it takes the outer list's style and is lettered by its second level.
            pugi::xml_node answers = item.append_child("text:list");
            for (const std::string* answer : question.Answers()) {
                Paragraph(answers.append_child("text:list-item"), "Odpoved", Cp1250ToUtf8(*answer));
            }
        }
    }
    // The keys together on pages after the last group; the seed under the first.
    for (std::size_t group = 0; group < groups.size(); ++group) {
        // Only the first key breaks the page; the others follow on beneath it. A test of one group
        // gets its key page the same way.
        Paragraph(text, group == 0 ? "KlicNaNoveStrane" : "Klic", KeyTitle(groups.size(), group));
        if (const std::string seedNote = SeedNote(groups.size(), details.seed);
            group == 0 && !seedNote.empty()) {
            Paragraph(text, "Poznamka", seedNote);
        }
        // These numbers are plain text, unlike the list's, which the editor counts. They match
        // because both start at 1 in each group and follow the same order; questions moved later
        // in the editor leave the key as it was.
        for (std::size_t i = 0; i < groups[group].size(); ++i) {
            Paragraph(text, "KlicOdpoved", KeyEntry(i + 1, groups[group][i]));
        }
    }
    return XmlText(document);
}

// Adds a paragraph style based on "Standard". `name` is the plain identifier that paragraphs refer
// to, `shown` the name with Czech accents that the editor displays. The node is returned so that
// the caller can add the look, and whatever it leaves out comes from "Standard".
pugi::xml_node Style(pugi::xml_node styles, const char* name, const char* shown) {
    pugi::xml_node style = styles.append_child("style:style");
    style.append_attribute("style:name") = name;
    style.append_attribute("style:display-name") = shown;
    style.append_attribute("style:family") = "paragraph";
    style.append_attribute("style:parent-style-name") = "Standard";
    style.append_attribute("style:class") = "text";
    return style;
}

// Returns the properties element so that a caller can put further attributes on it instead of
// adding a second one to the style.
pugi::xml_node ParagraphLook(pugi::xml_node style, const char* above, const char* below) {
    pugi::xml_node look = style.append_child("style:paragraph-properties");
    look.append_attribute("fo:margin-top") = above;
    look.append_attribute("fo:margin-bottom") = below;
    return look;
}

// Called after the paragraph properties are added, as OpenDocument's schema puts those before the
// text properties. Without `bold` no weight is written and the inherited one holds.
void TextLook(pugi::xml_node style, const char* size, bool bold) {
    pugi::xml_node look = style.append_child("style:text-properties");
    look.append_attribute("fo:font-size") = size;
    if (bold) {
        look.append_attribute("fo:font-weight") = "bold";
    }
}

// Takes neither questions nor details: styles.xml is the same for each test, and what varies is in
// content.xml. The named styles come first, then the page layout, then the master page that uses
// it.
std::string StylesXml() {
    pugi::xml_document document;
    pugi::xml_node root = Root(document, "office:document-styles");
    pugi::xml_node styles = root.append_child("office:styles");
    // The base for paragraph styles: font, size and Czech as the language, which the editor's
    // spelling check and hyphenation go by. The styles below state only what differs.
    pugi::xml_node defaults = styles.append_child("style:default-style");
    defaults.append_attribute("style:family") = "paragraph";
    pugi::xml_node defaultText = defaults.append_child("style:text-properties");
    defaultText.append_attribute("style:font-name") = "Liberation Sans";
    defaultText.append_attribute("fo:font-family") = "'Liberation Sans'";
    defaultText.append_attribute("fo:font-size") = "11pt";
    defaultText.append_attribute("fo:language") = "cs";
    defaultText.append_attribute("fo:country") = "CZ";
    // Built by hand because Style() would name "Standard" as its own parent.
    pugi::xml_node standard = styles.append_child("style:style");
    standard.append_attribute("style:name") = "Standard";
    standard.append_attribute("style:family") = "paragraph";
    standard.append_attribute("style:class") = "text";
    ParagraphLook(standard, "0cm", "0.1cm");

    pugi::xml_node title = Style(styles, "Nazev", "Název testu");
    ParagraphLook(title, "0cm", "0.2cm");
    TextLook(title, "18pt", true);
    pugi::xml_node group = Style(styles, "Skupina", "Skupina");
    ParagraphLook(group, "0cm", "0.2cm");
    TextLook(group, "14pt", true);
    ParagraphLook(Style(styles, "Jmeno", "Jméno a třída"), "0.2cm", "0.4cm");
    pugi::xml_node question = Style(styles, "Otazka", "Otázka");
    // Keeps the question on the page where its first answer starts.
    ParagraphLook(question, "0.35cm", "0.1cm").append_attribute("fo:keep-with-next") = "always";
    TextLook(question, "12pt", true);
    ParagraphLook(Style(styles, "Odpoved", "Odpověď"), "0cm", "0.05cm")
        .append_attribute("fo:keep-with-next") = "always";
    pugi::xml_node key = Style(styles, "Klic", "Klíč");
    ParagraphLook(key, "0.4cm", "0.4cm");
    TextLook(key, "14pt", true);
    Style(styles, "Poznamka", "Poznámka ke klíči");
    Style(styles, "KlicOdpoved", "Odpověď v klíči");
    pugi::xml_node footer = Style(styles, "Zapati", "Zápatí testu");
    // Style() has already set the class to "text", so this looks that attribute up and changes it.
    // Appending would give the element two attributes of one name, which is not well-formed XML.
    footer.attribute("style:class") = "extra";
    footer.append_child("style:paragraph-properties").append_attribute("fo:text-align") = "center";
    TextLook(footer, "9pt", false);

    // The questions "1.", their answers "a)".
    pugi::xml_node list = styles.append_child("text:list-style");
    list.append_attribute("style:name") = kQuestionList;
    list.append_attribute("style:display-name") = "Otázky testu";
    // One row for each list level, outermost first: number format, what follows the number, and
    // where the text starts.
    const struct {
        const char* format;
        const char* suffix;
        const char* indent;
    } levels[] = {{"1", ".", "0.75cm"}, {"a", ")", "1.5cm"}};
    for (int level = 0; level < 2; ++level) {
        pugi::xml_node number = list.append_child("text:list-level-style-number");
        // Levels count from 1 in OpenDocument and from 0 in the array. pugixml copies the value,
        // so the temporary string may go at the end of the statement.
        number.append_attribute("text:level") = std::to_string(level + 1).c_str();
        number.append_attribute("style:num-format") = levels[level].format;
        number.append_attribute("style:num-suffix") = levels[level].suffix;
        pugi::xml_node place = number.append_child("style:list-level-properties");
        place.append_attribute("text:list-level-position-and-space-mode") = "label-alignment";
        pugi::xml_node alignment = place.append_child("style:list-level-label-alignment");
        alignment.append_attribute("text:label-followed-by") = "listtab";
        // A hanging indent: the label starts 0.75 cm left of the text. Questions have their number
        // at 0 cm and text at 0.75 cm; answers have their letter at 0.75 cm and text at 1.5 cm.
        // The tab stop equals the left margin, so wrapped lines align with the first.
        alignment.append_attribute("fo:text-indent") = "-0.75cm";
        alignment.append_attribute("fo:margin-left") = levels[level].indent;
        alignment.append_attribute("text:list-tab-stop-position") = levels[level].indent;
    }

    // A4 with margins of 2 cm, "Strana N" in the footer.
    pugi::xml_node layout =
        root.append_child("office:automatic-styles").append_child("style:page-layout");
    layout.append_attribute("style:name") = "A4";
    pugi::xml_node page = layout.append_child("style:page-layout-properties");
    page.append_attribute("fo:page-width") = "21cm";
    page.append_attribute("fo:page-height") = "29.7cm";
    for (const char* side :
         {"fo:margin-top", "fo:margin-bottom", "fo:margin-left", "fo:margin-right"}) {
        page.append_attribute(side) = "2cm";
    }
    pugi::xml_node master =
        root.append_child("office:master-styles").append_child("style:master-page");
    master.append_attribute("style:name") = "Standard";
    // Must match the layout's name above, or the page loses its size and margins.
    master.append_attribute("style:page-layout-name") = "A4";
    // The paragraph is returned so that the page number field can follow the word inside it.
    pugi::xml_node footerText = Paragraph(master.append_child("style:footer"), "Zapati", "Strana ");
    pugi::xml_node pageNumber = footerText.append_child("text:page-number");
    pageNumber.append_attribute("text:select-page") = "current";
    // Only the text stored in the field; the editor puts each page's own number in its place.
    pageNumber.text().set("1");
    return XmlText(document);
}

}  // namespace

std::string WriteOdtTest(const std::vector<TOutgoingQuestion>& questions,
                         const TPrintDetails& details) {
    // Shuffled once, and both the tests and the keys are written from this result, so the keys fit
    // the questions as printed. The PDF makes the same call, so equal details give equal groups in
    // both.
    const std::vector<std::vector<TQuestion>> groups =
        PrintedGroups(questions, details.variants, details.seed);
    TZipWriter zip;
    // The media type first and stored, where readers look for it.
    zip.Add("mimetype", kMimeType, TZipWriter::kStored);
    zip.Add("META-INF/manifest.xml", kManifest);
    zip.Add("content.xml", ContentXml(groups, details));
    zip.Add("styles.xml", StylesXml());
    return zip.Finish();
}

}  // namespace tarnel
