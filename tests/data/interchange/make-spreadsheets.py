#!/usr/bin/env python3
"""Writes the spreadsheet fixtures as the programs that make them lay them out: Excel's parts
(shared strings, an inline string, numbers stored as Excel stores them, cells left out) and
LibreOffice's content.xml (repeated cells, a million repeated empty rows at the end).
    make-spreadsheets.py   (in this folder; rewrites the .xlsx and .ods files)"""
import zipfile
from xml.sax.saxutils import escape

FIXED = (2024, 1, 1, 0, 0, 0)


def write_zip(name, parts, first_stored=None):
    with zipfile.ZipFile(name, "w") as archive:
        for part, text in parts:
            stored = part == first_stored
            info = zipfile.ZipInfo(part, FIXED)
            info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
            archive.writestr(info, text.encode("utf-8"))


def column_name(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def xlsx(name, rows, inline=()):
    """rows: {row number: {column index: value}}; str values go to the shared strings unless
    their (row, column) is in `inline`; numbers are written as given (Excel's own text)."""
    shared, index = [], {}
    sheet_rows = []
    for number in sorted(rows):
        cells = []
        for column in sorted(rows[number]):
            value = rows[number][column]
            ref = "%s%d" % (column_name(column), number)
            if isinstance(value, str) and (number, column) in inline:
                cells.append('<c r="%s" t="inlineStr"><is><t xml:space="preserve">%s</t></is></c>'
                             % (ref, escape(value)))
            elif isinstance(value, str):
                if value not in index:
                    index[value] = len(shared)
                    shared.append(value)
                cells.append('<c r="%s" t="s"><v>%d</v></c>' % (ref, index[value]))
            else:
                cells.append('<c r="%s"><v>%s</v></c>' % (ref, value[0]))
        sheet_rows.append('<row r="%d">%s</row>' % (number, "".join(cells)))
    main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    strings = "".join('<si><t xml:space="preserve">%s</t></si>' % escape(s) for s in shared)
    parts = [
        ("[Content_Types].xml",
         '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/>'
         '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
         '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
         '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
         '</Types>'),
        ("_rels/.rels",
         '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/>'
         '</Relationships>' % rel),
        ("xl/workbook.xml",
         '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<workbook xmlns="%s" xmlns:r="%s"><sheets>'
         '<sheet name="Otázky" sheetId="1" r:id="rId3"/><sheet name="Jiný" sheetId="2" r:id="rId4"/>'
         '</sheets></workbook>' % (main, rel)),
        ("xl/_rels/workbook.xml.rels",
         '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/>'
         '<Relationship Id="rId4" Type="%s/worksheet" Target="worksheets/sheet2.xml"/>'
         '<Relationship Id="rId3" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
         '</Relationships>' % (rel, rel, rel)),
        ("xl/worksheets/sheet1.xml",
         '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<worksheet xmlns="%s" xmlns:r="%s"><sheetData>%s</sheetData></worksheet>'
         % (main, rel, "".join(sheet_rows))),
        ("xl/worksheets/sheet2.xml",
         '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>jiný list'
         '</t></is></c></row></sheetData></worksheet>' % main),
        ("xl/sharedStrings.xml",
         '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<sst xmlns="%s" count="%d" uniqueCount="%d">%s</sst>'
         % (main, len(shared), len(shared), strings)),
    ]
    write_zip(name, parts)


def n(text):
    """A number as Excel stores it."""
    return (text,)


TEMPLATE_HEADER = ["#", "Question - max 120 characters", "Answer 1 - max 75 characters",
                   "Answer 2 - max 75 characters", "Answer 3 - max 75 characters",
                   "Answer 4 - max 75 characters",
                   "Time limit (sec) – 5, 10, 20, 30, 60, 90, 120, or 240 secs",
                   "Correct answer(s) - choose at least one"]

# A teacher's workbook: a Czech header in another order, numbers as answers, an empty cell.
xlsx("workbook.xlsx", {
    1: {0: "Správně", 1: "Otázka", 2: "Odpověď 1", 3: "Odpověď 2", 4: "Odpověď 3",
        5: "Odpověď 4", 6: "Autor", 7: "Poznámka"},
    2: {0: n("2"), 1: "Kolik je 3 + 3?", 2: n("5"), 3: n("6"), 4: n("6.5"), 5: n("0.5"),
        6: "Jana Nováková", 7: "snadná"},
    4: {0: "C", 1: " Mezery zůstanou ", 2: "Žlutá", 3: "Modrá", 4: "Zelená",
        5: "Červená"},
}, inline={(4, 1)})

xlsx("template-numbered.xlsx", {
    1: {0: "Kvíz – šablona pro hromadné otázky"},
    2: {0: "Otázky pište od řádku 6. Odpovědi 3 a 4 jsou nepovinné."},
    4: dict(enumerate(TEMPLATE_HEADER)),
    5: {0: n("1"), 1: "Kolik nohou má pavouk?", 2: n("6"), 3: n("8"), 4: n("10"), 5: n("4"),
        6: n("20"), 7: n("2")},
    6: {0: n("2"), 1: "Hlavní město Francie?", 2: "Paříž", 3: "Lyon", 4: "Nice", 5: "Lille",
        6: n("30"), 7: n("1")},
    7: {0: n("3")},
    8: {0: n("4")},
})

xlsx("template-options.xlsx", {
    1: dict(enumerate(["Question Text", "Question Type", "Option 1", "Option 2", "Option 3",
                       "Option 4", "Option 5", "Correct Answer", "Time in seconds",
                       "Image Link"])),
    2: {0: "Který prvek má značku O?", 1: "Multiple Choice", 2: "Zlato", 3: "Kyslík",
        4: "Osmium", 5: "Olovo", 7: n("2"), 8: n("30")},
    3: {0: "Kolik je 3 × 3?", 1: "Multiple Choice", 2: n("6"), 3: n("9"), 4: n("12"),
        5: n("3"), 7: "B", 8: n("30"), 9: "obrazky/devet.png"},
})

# LibreOffice's sheet: a header, repeated cells, a number shown as the sheet shows it, and the
# million empty rows LibreOffice writes to the end of a sheet that was once formatted there.
OFFICE = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')


def cell(text, value=None):
    if value is not None:
        return ('<table:table-cell office:value-type="float" office:value="%s">'
                '<text:p>%s</text:p></table:table-cell>' % (value, text))
    return ('<table:table-cell office:value-type="string"><text:p>%s</text:p>'
            '</table:table-cell>' % text)


content = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<office:document-content %s office:version="1.3"><office:body><office:spreadsheet>'
    '<table:table table:name="Otázky">'
    '<table:table-column table:number-columns-repeated="7"/>'
    '<table:table-header-rows><table:table-row>%s</table:table-row></table:table-header-rows>'
    '<table:table-row>%s%s%s</table:table-row>'
    '<table:table-row>%s<table:table-cell table:number-columns-repeated="2" '
    'office:value-type="string"><text:p>stejná</text:p></table:table-cell>%s%s%s'
    '<table:table-cell table:number-columns-repeated="1017"/></table:table-row>'
    '<table:table-row table:number-rows-repeated="1048573">'
    '<table:table-cell table:number-columns-repeated="1024"/></table:table-row>'
    '</table:table><table:table table:name="Jiný"><table:table-row>%s</table:table-row>'
    '</table:table></office:spreadsheet></office:body></office:document-content>'
    % (OFFICE,
       "".join(cell(t) for t in ["Otázka", "Odpověď 1", "Odpověď 2", "Odpověď 3", "Odpověď 4",
                                 "Správná odpověď", "Autor"]),
       cell("Kolik<text:s/> je 1/2?"), cell("0,5", "0.5") + cell("1") + cell("2") + cell("3"),
       cell("1", "1") + cell("Eva<text:s text:c=\"2\"/>Malá"),
       cell("Které slovo se <text:span>opakuje</text:span>?"), cell("jiná"), cell("jiná "),
       cell("4", "4"),
       cell("jiný list")))


def write_ods(name, content):
    write_zip(name, [
        ("mimetype", "application/vnd.oasis.opendocument.spreadsheet"),
        ("META-INF/manifest.xml",
         '<?xml version="1.0" encoding="UTF-8"?>\n'
         '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" '
         'manifest:version="1.3"><manifest:file-entry manifest:full-path="/" '
         'manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
         '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
         '</manifest:manifest>'),
        ("content.xml", content),
    ], first_stored="mimetype")


def ods(name, rows):
    """rows: {row number: {column index: value}}, as LibreOffice Calc saves them: empty rows and
    cells skipped over as repeated ones, numbers as floats with the text the sheet shows."""
    table_rows, next_row = [], 1
    for number in sorted(rows):
        if number > next_row:
            table_rows.append('<table:table-row table:number-rows-repeated="%d">'
                              '<table:table-cell/></table:table-row>' % (number - next_row))
        cells, next_column = [], 0
        for column in sorted(rows[number]):
            if column > next_column:
                cells.append('<table:table-cell table:number-columns-repeated="%d"/>'
                             % (column - next_column))
            value = rows[number][column]
            cells.append(cell(value[0], value[0]) if isinstance(value, tuple)
                         else cell(escape(value)))
            next_column = column + 1
        table_rows.append("<table:table-row>%s</table:table-row>" % "".join(cells))
        next_row = number + 1
    write_ods(name,
              '<?xml version="1.0" encoding="UTF-8"?>\n'
              '<office:document-content %s office:version="1.3"><office:body><office:spreadsheet>'
              '<table:table table:name="List1">%s</table:table>'
              '</office:spreadsheet></office:body></office:document-content>'
              % (OFFICE, "".join(table_rows)))


write_ods("sheet.ods", content)

# A teacher's own test: a title, a blank row, a numbering column, answers lettered A to D, the
# right answer as a letter or a number, notes at the right, a question still without answers,
# and a numbered row left empty.
TEACHER_SHEET = {
    1: {0: "Přírodopis 7.A – opakování"},
    3: dict(enumerate(["Č.", "Otázka", "Odpověď A", "Odpověď B", "Odpověď C", "Odpověď D",
                       "Správná odpověď", "Poznámka"])),
    4: {0: n("1"), 1: "Kolik nohou má hmyz?", 2: n("4"), 3: n("6"), 4: n("8"), 5: n("10"),
        6: "B", 7: "dvanáct bodů"},
    5: {0: n("2"), 1: "Který pták neumí létat?", 2: "Vrabec", 3: "Kos", 4: "Pštros",
        5: "Sýkora", 6: n("3"), 7: "Jana Nováková"},
    6: {0: n("3"), 1: "Jak se jmenuje mládě krávy?", 2: "tele", 3: "hříbě", 4: "kůzle",
        5: "jehně", 6: "a"},
    7: {0: n("4"), 1: "Co je fotosyntéza?", 7: "doplnit odpovědi"},
    8: {0: n("5")},
}
xlsx("teacher-sheet.xlsx", TEACHER_SHEET)
ods("teacher-sheet.ods", TEACHER_SHEET)
