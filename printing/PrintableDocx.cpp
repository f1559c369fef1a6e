// The printable test as a Word document (.docx) to edit before printing: the same groups, name
// lines and keys as the PDF, with the questions a numbered list and their answers a lettered
// list nested in it (Word renumbers them when one is deleted or added), the paragraph styles
// "Otázka" and "Odpověď" (one change restyles them all), the keys together after the last
// group and page numbers in the footer.
#include <pugixml.hpp>

#include "Cp1250.h"
#include "PrintableFormats.h"
#include "PrintableGroups.h"
#include "XmlPart.h"
#include "ZipWriter.h"

namespace tarnel {

namespace {

// Builds a .docx from the printed groups: WriteDocxTest asks PrintedGroups for them, makes each
// XML part as a string and packs the parts with TZipWriter. The document, styles and numbering are
// separate parts tied together by identifiers: style ids, list numbers counted from kTestList, and
// the relationship ids in the fixed strings. A change to one of these has to be made in each part
// that uses it. Element order matters too, since the format's schema fixes the sequence of
// children, so the helpers append in that order.
constexpr const char* kWordNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Each part added under "word/" needs its content type here, with a leading slash that the name in
// the archive does not have. The relationship files are covered by the "rels" extension.
constexpr std::string_view kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/numbering.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>"
    "<Override PartName=\"/word/footer1.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
    "</Types>";

// The entry point of the package: from here Word finds the main document.
constexpr std::string_view kPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/officeDocument\" Target=\"word/document.xml\"/>"
    "</Relationships>";

// Targets are relative to the "word" folder. The document's section refers to "rId3" for its
// footer; styles and numbering are found by their relationship type.
constexpr std::string_view kDocumentRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/styles\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/numbering\" Target=\"numbering.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/footer\" Target=\"footer1.xml\"/>"
    "</Relationships>";

// The list every group's questions and answers number from; each group restarts it.
constexpr int kTestList = 1;

// Declares both prefixes on the root, so the elements below can use "w:" and "r:" names as plain
// strings.
pugi::xml_node Root(pugi::xml_document& document, const char* name) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    pugi::xml_node root = document.append_child(name);
    root.append_attribute("xmlns:w") = kWordNamespace;
    root.append_attribute("xmlns:r") = kRelationshipsNamespace;
    return root;
}

// Most settings of the format are an element with a single "w:val" attribute; returning the child
// lets a caller add to it.
pugi::xml_node Valued(pugi::xml_node parent, const char* name, const char* value) {
    pugi::xml_node child = parent.append_child(name);
    child.append_attribute("w:val") = value;
    return child;
}

// A paragraph of this style with this text (UTF-8).
pugi::xml_node Paragraph(pugi::xml_node body, const char* style, const std::string& text) {
    pugi::xml_node paragraph = body.append_child("w:p");
    // The properties come first in a paragraph and exist even when there is no text, since Number
    // and the page breaks append to them later.
    Valued(paragraph.append_child("w:pPr"), "w:pStyle", style);
    if (!text.empty()) {
        pugi::xml_node run = paragraph.append_child("w:r").append_child("w:t");
        // Without this, Word drops spaces at the ends of the text, such as the one after "Strana "
        // in the footer.
        run.append_attribute("xml:space") = "preserve";
        run.text().set(text.c_str());
    }
    return paragraph;
}

// Numbers the paragraph as an item of the group's list at this level.
void Number(pugi::xml_node paragraph, int list, int level) {
    // Expects a paragraph made by Paragraph, whose "w:pPr" already holds the style. A numbering
    // given here overrides the one that comes with the style.
    pugi::xml_node numbering = paragraph.child("w:pPr").append_child("w:numPr");
    Valued(numbering, "w:ilvl", std::to_string(level).c_str());
    Valued(numbering, "w:numId", std::to_string(list).c_str());
}

// Writes the tests of all groups first, then all keys, and closes the body with the page settings.
// The groups are used in the same order both times, so a key's position matches its test.
std::string DocumentXml(const std::vector<std::vector<TQuestion>>& groups,
                        const TPrintDetails& details) {
    pugi::xml_document document;
    pugi::xml_node body = Root(document, "w:document").append_child("w:body");
    const std::string title = TestTitle(details);
    // A single group needs no group name on its sheet.
    const bool grouped = groups.size() > 1;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        pugi::xml_node titleParagraph = Paragraph(body, "Nazev", title);
        // The first group already starts on the first page; a break there would be needless.
        if (group > 0) {
            titleParagraph.child("w:pPr").append_child("w:pageBreakBefore");
        }
        if (grouped) {
            Paragraph(body, "Skupina", GroupName(group));
        }
        Paragraph(body, "Jmeno", NameLine());
        // The first group uses list 1, the second list 2 and so on. NumberingXml defines the same
        // numbers, so both must be given the same groups.
        const int list = kTestList + static_cast<int>(group);
        for (const TQuestion& question : groups[group]) {
            // The question texts are held in code page 1250, while the XML is saved as UTF-8.
            Number(Paragraph(body, "Otazka", Cp1250ToUtf8(question.Text)), list, 0);
            for (const std::string* answer : question.Answers()) {
                // Level 1 makes the answers sub-items of the question before them, so their
                // letters start again at "a)" after each question.
                Number(Paragraph(body, "Odpoved", Cp1250ToUtf8(*answer)), list, 1);
            }
        }
    }
    // The keys together on pages after the last group; the seed under the first.
    for (std::size_t group = 0; group < groups.size(); ++group) {
        pugi::xml_node keyParagraph = Paragraph(body, "Klic", KeyTitle(groups.size(), group));
        // One break before the first key parts the keys from the tests; later keys follow on
        // without a new page.
        if (group == 0) {
            keyParagraph.child("w:pPr").append_child("w:pageBreakBefore");
            // An empty note means there is nothing to say about the seed, so no blank paragraph is
            // left for it.
            if (const std::string seedNote = SeedNote(groups.size(), details.seed);
                !seedNote.empty()) {
                Paragraph(body, "Poznamka", seedNote);
            }
        }
        for (std::size_t i = 0; i < groups[group].size(); ++i) {
            // Key entries are plain text counted from 1 here, not list items, so they do not
            // change when questions are renumbered in Word.
            Paragraph(body, "KlicOdpoved", KeyEntry(i + 1, groups[group][i]));
        }
    }
    // A4 with margins of 2 cm, the footer's page numbers.
    pugi::xml_node section = body.append_child("w:sectPr");
    pugi::xml_node footer = section.append_child("w:footerReference");
    footer.append_attribute("w:type") = "default";
    // Must be the footer's id in kDocumentRelationships.
    footer.append_attribute("r:id") = "rId3";
    pugi::xml_node size = section.append_child("w:pgSz");
    // Page measures are in twentieths of a point, 1440 to an inch: 210 mm / 25.4 * 1440 is about
    // 11906.
    size.append_attribute("w:w") = "11906";
    size.append_attribute("w:h") = "16838";
    pugi::xml_node margins = section.append_child("w:pgMar");
    for (const char* side : {"w:top", "w:right", "w:bottom", "w:left"}) {
        margins.append_attribute(side) = "1134";
    }
    // The footer stands 567 units, about 1 cm, from the page's edge, inside the 2 cm margin.
    margins.append_attribute("w:header") = "567";
    margins.append_attribute("w:footer") = "567";
    margins.append_attribute("w:gutter") = "0";
    return XmlText(document);
}

// A paragraph style, its name as Word shows it.
pugi::xml_node Style(pugi::xml_node styles, const char* id, const char* name) {
    // Paragraphs refer to the id, which stays plain ASCII, while the name may carry Czech letters.
    // Paragraph and run properties have to follow the elements appended here, so callers add them
    // afterwards.
    pugi::xml_node style = styles.append_child("w:style");
    style.append_attribute("w:type") = "paragraph";
    style.append_attribute("w:styleId") = id;
    Valued(style, "w:name", name);
    Valued(style, "w:basedOn", "Normal");
    Valued(style, "w:next", "Normal");
    style.append_child("w:qFormat");
    return style;
}

// Both values are in twentieths of a point, so "120" is 6 points.
void Spacing(pugi::xml_node paragraphProperties, const char* before, const char* after) {
    pugi::xml_node spacing = paragraphProperties.append_child("w:spacing");
    spacing.append_attribute("w:before") = before;
    spacing.append_attribute("w:after") = after;
}

// Run properties: bold, and a size in half points.
void Font(pugi::xml_node style, bool bold, const char* halfPoints) {
    // Run properties come after paragraph properties in a style, so this is called once the
    // style's "w:pPr" has been added.
    pugi::xml_node run = style.append_child("w:rPr");
    if (bold) {
        run.append_child("w:b");
    }
    Valued(run, "w:sz", halfPoints);
}

// Defines the styles that the document and footer name by id. The defaults come first and apply
// wherever a style sets nothing of its own.
std::string StylesXml() {
    pugi::xml_document document;
    pugi::xml_node styles = Root(document, "w:styles");
    pugi::xml_node defaults = styles.append_child("w:docDefaults");
    pugi::xml_node run = defaults.append_child("w:rPrDefault").append_child("w:rPr");
    pugi::xml_node fonts = run.append_child("w:rFonts");
    // Czech letters can fall under "w:ascii" or "w:hAnsi", so both name the same font, or one word
    // could mix two.
    for (const char* script : {"w:ascii", "w:hAnsi", "w:cs"}) {
        fonts.append_attribute(script) = "Liberation Sans";
    }
    // Half points again: 22 is 11-point text.
    Valued(run, "w:sz", "22");
    Valued(run, "w:lang", "cs-CZ");
    Spacing(defaults.append_child("w:pPrDefault").append_child("w:pPr"), "0", "60");

    pugi::xml_node normal = styles.append_child("w:style");
    // Built by hand because Style would base it on itself. As the default style it also applies to
    // paragraphs that name none.
    normal.append_attribute("w:type") = "paragraph";
    normal.append_attribute("w:default") = "1";
    normal.append_attribute("w:styleId") = "Normal";
    Valued(normal, "w:name", "Normal");
    normal.append_child("w:qFormat");

    pugi::xml_node title = Style(styles, "Nazev", "Název testu");
    Spacing(title.append_child("w:pPr"), "0", "120");
    Font(title, true, "36");
    pugi::xml_node group = Style(styles, "Skupina", "Skupina");
    Spacing(group.append_child("w:pPr"), "0", "120");
    Font(group, true, "28");
    Spacing(Style(styles, "Jmeno", "Jméno a třída").append_child("w:pPr"), "120", "240");
    // Each question keeps with its answers on one page.
    pugi::xml_node question = Style(styles, "Otazka", "Otázka");
    pugi::xml_node questionParagraph = question.append_child("w:pPr");
    // Holds the question on the same page as the paragraph after it, its first answer.
    questionParagraph.append_child("w:keepNext");
    // With the list in the style, a paragraph that gets this style in Word is numbered as well,
    // without further settings.
    pugi::xml_node questionNumbering = questionParagraph.append_child("w:numPr");
    Valued(questionNumbering, "w:ilvl", "0");
    Valued(questionNumbering, "w:numId", std::to_string(kTestList).c_str());
    Spacing(questionParagraph, "200", "60");
    Font(question, true, "24");
    pugi::xml_node answer = Style(styles, "Odpoved", "Odpověď");
    pugi::xml_node answerParagraph = answer.append_child("w:pPr");
    // The same setting on an answer holds it to the next one, so the answers are not split from
    // each other.
    answerParagraph.append_child("w:keepNext");
    pugi::xml_node answerNumbering = answerParagraph.append_child("w:numPr");
    Valued(answerNumbering, "w:ilvl", "1");
    Valued(answerNumbering, "w:numId", std::to_string(kTestList).c_str());
    pugi::xml_node key = Style(styles, "Klic", "Klíč");
    Spacing(key.append_child("w:pPr"), "240", "240");
    Font(key, true, "28");
    Style(styles, "Poznamka", "Poznámka ke klíči");
    Style(styles, "KlicOdpoved", "Odpověď v klíči");
    pugi::xml_node footer = Style(styles, "Zapati", "Zápatí testu");
    Valued(footer.append_child("w:pPr"), "w:jc", "center");
    Font(footer, false, "18");
    return XmlText(document);
}

// One list definition: the questions "1." at level 0, their answers "a)" at level 1; each
// group's list restarts it.
std::string NumberingXml(std::size_t groups) {
    pugi::xml_document document;
    pugi::xml_node numbering = Root(document, "w:numbering");
    // The shared definition has to stand before the lists that refer to it.
    pugi::xml_node abstract = numbering.append_child("w:abstractNum");
    abstract.append_attribute("w:abstractNumId") = "0";
    Valued(abstract, "w:multiLevelType", "multilevel");
    // "%1" and "%2" stand for the current counters of the first and second level, so the third
    // answer of question 2 shows "c)" and not "2c)".
    const struct {
        const char* format;
        const char* text;
        const char* indent;
    } levels[] = {{"decimal", "%1.", "425"}, {"lowerLetter", "%2)", "850"}};
    for (int level = 0; level < 2; ++level) {
        pugi::xml_node definition = abstract.append_child("w:lvl");
        definition.append_attribute("w:ilvl") = std::to_string(level).c_str();
        Valued(definition, "w:start", "1");
        Valued(definition, "w:numFmt", levels[level].format);
        Valued(definition, "w:lvlText", levels[level].text);
        Valued(definition, "w:lvlJc", "left");
        pugi::xml_node indent = definition.append_child("w:pPr").append_child("w:ind");
        indent.append_attribute("w:left") = levels[level].indent;
        // The number hangs 425 units left of its text: question numbers start at 0 with text at
        // 425, answer letters at 425 with text at 850.
        indent.append_attribute("w:hanging") = "425";
    }
    // At least one list is defined even for no groups, because the question and answer styles
    // refer to list 1.
    for (std::size_t group = 0; group < std::max<std::size_t>(groups, 1); ++group) {
        pugi::xml_node list = numbering.append_child("w:num");
        list.append_attribute("w:numId") = std::to_string(kTestList + group).c_str();
        Valued(list, "w:abstractNumId", "0");
        if (group == 0) {
            continue;
        }
        // Lists that share a definition would otherwise go on counting: after a first group of 10
        // questions, the second would begin at 11. Both levels are set back to 1.
        for (int level = 0; level < 2; ++level) {
            pugi::xml_node override = list.append_child("w:lvlOverride");
            override.append_attribute("w:ilvl") = std::to_string(level).c_str();
            Valued(override, "w:startOverride", "1");
        }
    }
    return XmlText(document);
}

// "Strana N" in the footer, N the page number Word fills in.
std::string FooterXml() {
    // The footer is a part of its own with its own root, reached from the document through its
    // relationship.
    pugi::xml_document document;
    pugi::xml_node paragraph = Paragraph(Root(document, "w:ftr"), "Zapati", "Strana ");
    pugi::xml_node field = paragraph.append_child("w:fldSimple");
    field.append_attribute("w:instr") = " PAGE ";
    // The field's stored result, shown until Word works out the page number.
    field.append_child("w:r").append_child("w:t").text().set("1");
    return XmlText(document);
}

}  // namespace

// The groups are made once and shared by the parts, so the tests, the keys and the number of lists
// agree.
std::string WriteDocxTest(const std::vector<TOutgoingQuestion>& questions,
                          const TPrintDetails& details) {
    const std::vector<std::vector<TQuestion>> groups =
        PrintedGroups(questions, details.variants, details.seed);
    TZipWriter zip;
    // These names have to match the content types and relationship targets above.
    zip.Add("[Content_Types].xml", kContentTypes);
    zip.Add("_rels/.rels", kPackageRelationships);
    zip.Add("word/_rels/document.xml.rels", kDocumentRelationships);
    zip.Add("word/document.xml", DocumentXml(groups, details));
    zip.Add("word/styles.xml", StylesXml());
    zip.Add("word/numbering.xml", NumberingXml(groups.size()));
    zip.Add("word/footer1.xml", FooterXml());
    // The parts are compressed and the archive put together here, so every part must have been
    // added before.
    return zip.Finish();
}

}  // namespace tarnel
