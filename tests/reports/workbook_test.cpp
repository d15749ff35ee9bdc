/*
 * Tests Workbook and Worksheet on .xlsx packages. Parts must be found through the package
 * relationships rather than the usual paths. A template copy is filled and saved on Quit. Errors
 * name the file for missing or damaged input and for failed saves. Rows can be written out early,
 * untouched parts are copied in their stored compressed form, and macros are found by name. Test
 * packages are either built in memory by the builders below and written with test::WriteZip, or
 * copied from the build's default templates. Results are checked as raw XML through test::ReadZip
 * and by opening the file again with Workbook::Open.
 */
#include "reports/workbook.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "shell/file_io.h"
#include "support/test_folder.h"
#include "xlsx_fixture.h"

namespace kovu3 {
namespace {

// kMain is the SpreadsheetML main namespace. Relationship types are kRelationshipTypes followed by
// "/" and a kind, and content types are kContentTypes followed by a suffix.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelationshipTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kContentTypes = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// Wraps the given Relationship elements in a package relationships part with its namespace.
std::string Relationships(const std::string& list) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><Relationships)"
           R"( xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
           list + "</Relationships>";
}

std::string Relationship(const std::string& id, const std::string& kind,
                         const std::string& target) {
    // kind "worksheet" gives a Type of kRelationshipTypes + "/worksheet".
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRelationshipTypes + "/" + kind +
           "\" Target=\"" + target + "\"/>";
}

std::string Override(const std::string& part, const std::string& type) {
    // type "worksheet+xml" gives the content type kContentTypes + "worksheet+xml" for that part
    // name.
    return "<Override PartName=\"" + part + "\" ContentType=\"" + kContentTypes + type + "\"/>";
}

// A workbook whose parts have none of the usual names: the workbook part, its sheets (one
// named by an absolute target, one by a "../" target), a chart sheet, shared strings and a
// calculation chain, and a decoy at the place where sheets usually are.
test::ZipEntries OddlyNamedWorkbook(const std::string& zetaSheet) {
    // Sheet positions follow the order of the sheet elements, not sheetId, so Zeta is sheet 1
    // despite sheetId 5. Targets resolve from the workbook part's folder book/: "../data/b/x.xml"
    // is data/b/x.xml and "charts/c.xml" is book/charts/c.xml, while "/data/zeta.xml" starts at
    // the package root. The tests below pick entries by position (1 is _rels/.rels, 2 is
    // book/main.xml), so the order of this list matters.
    return {
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels")"
         R"( ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="xml" ContentType="application/xml"/>)" +
             Override("/book/main.xml", "sheet.main+xml") +
             Override("/data/zeta.xml", "worksheet+xml") +
             Override("/data/b/x.xml", "worksheet+xml") +
             Override("/book/chain.xml", "calcChain+xml") +
             Override("/book/strings.xml", "sharedStrings+xml") + "</Types>"},
        {"_rels/.rels", Relationships(Relationship("rId1", "officeDocument", "book/main.xml"))},
        {"book/main.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:rel=\"" + kRelationshipTypes +
                              "\"><sheets>"
                              R"(<sheet name="Zeta" sheetId="5" rel:id="rId7"/>)"
                              R"(<sheet name="Alpha" sheetId="2" rel:id="rId3"/>)"
                              R"(<sheet name="Chart" sheetId="3" rel:id="rId4"/>)"
                              R"(</sheets><calcPr calcId="0"/></workbook>)"},
        {"book/_rels/main.xml.rels",
         Relationships(Relationship("rId7", "worksheet", "/data/zeta.xml") +
                       Relationship("rId3", "worksheet", "../data/b/x.xml") +
                       Relationship("rId4", "chartsheet", "charts/c.xml") +
                       Relationship("rId9", "calcChain", "chain.xml") +
                       Relationship("rId2", "sharedStrings", "strings.xml"))},
        {"data/zeta.xml", zetaSheet},
        {"data/b/x.xml", "<worksheet xmlns=\"" + kMain + "\"><sheetData>" +
                             R"(<row r="1"><c r="A1"><v>2</v></c></row></sheetData></worksheet>)"},
        {"book/charts/c.xml", "<chartsheet xmlns=\"" + kMain + "\"/>"},
        {"book/chain.xml", "<calcChain xmlns=\"" + kMain + R"("><c r="C3" i="1"/></calcChain>)"},
        {"book/strings.xml", "<sst xmlns=\"" + kMain + R"("><si><t>Zeta text</t></si></sst>)"},
        {"xl/worksheets/sheet1.xml", "not the sheet you are looking for"},
    };
}

// A1 is shared string 0, "Zeta text". C3 holds the formula 1+1 with cached value 2, and it is the
// cell the calculation chain lists.
const std::string kZetaSheet =
    "<worksheet xmlns=\"" + kMain +
    R"("><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row>)"
    R"(<row r="3"><c r="C3"><f>1+1</f><v>2</v></c></row></sheetData></worksheet>)";

TEST(Workbook, SheetsAreFoundThroughTheRelationshipsAndTheChainGoes) {
    test::TestFolder folder;
    test::ZipEntries entries = OddlyNamedWorkbook(kZetaSheet);
    std::filesystem::path path = folder / "odd book.xlsx";
    test::WriteZip(path, entries);

    Workbook::Opened opened = Workbook::Open(path);
    ASSERT_TRUE(opened.workbook) << opened.error;
    Workbook& workbook = *opened.workbook;
    // The chart sheet counts as a sheet and has a name, but it has no cells; SheetName past the
    // last index gives "".
    ASSERT_EQ(workbook.SheetCount(), 3);
    EXPECT_EQ(workbook.SheetName(1), "Zeta");
    EXPECT_EQ(workbook.SheetName(3), "Chart");
    EXPECT_EQ(workbook.SheetName(4), "");
    ASSERT_NE(workbook.Sheet(1), nullptr);
    // Lookup by name ignores case, so "zeta" and "ALPHA" find their sheets.
    EXPECT_EQ(workbook.Sheet(1), workbook.Sheet("zeta"));
    EXPECT_EQ(workbook.Sheet(1)->Get(1, 1).text, "Zeta text");
    EXPECT_EQ(workbook.Sheet("ALPHA")->Get(1, 1).Number(), 2);
    EXPECT_EQ(workbook.Sheet(3), nullptr);  // a chart sheet has no cells
    EXPECT_EQ(workbook.Sheet("Beta"), nullptr);
    // Sheet indices count from 1, so index 0 finds nothing.
    EXPECT_EQ(workbook.Sheet(0), nullptr);

    EXPECT_TRUE(workbook.Sheet(1)->SetNumber(2, 2, 4));
    ASSERT_EQ(workbook.Save(), "");

    std::map<std::string, std::string> saved = test::ReadZip(path);
    // Saving removes the calculation chain and every reference to it, and sets fullCalcOnLoad to 1
    // so the formulas are recalculated on load. The chart sheet's relationship rId4 and the shared
    // strings stay.
    EXPECT_EQ(saved.count("book/chain.xml"), 0u);
    EXPECT_EQ(saved["[Content_Types].xml"].find("chain"), std::string::npos);
    EXPECT_NE(saved["[Content_Types].xml"].find("/book/strings.xml"), std::string::npos);
    EXPECT_EQ(saved["book/_rels/main.xml.rels"].find("calcChain"), std::string::npos);
    EXPECT_NE(saved["book/_rels/main.xml.rels"].find("rId4"), std::string::npos);
    EXPECT_EQ(test::AttributeIn(saved["book/main.xml"], "<calcPr", "fullCalcOnLoad"), "1");
    EXPECT_NE(saved["data/zeta.xml"].find(R"(<c r="B2"><v>4</v></c>)"), std::string::npos);
    // Every part the program did not touch is as it was, byte for byte.
    for (const auto& [name, bytes] : entries) {
        // These are the parts a save rewrites: the content types, the workbook part, its
        // relationships, the changed sheet and the removed chain. Every other part, the decoy
        // included, must come back byte for byte.
        if (name == "[Content_Types].xml" || name.starts_with("book/main.xml") ||
            name.starts_with("book/_rels") || name == "data/zeta.xml" || name == "book/chain.xml") {
            continue;
        }
        EXPECT_EQ(saved[name], bytes) << name;
    }

    Workbook::Opened again = Workbook::Open(path);
    ASSERT_TRUE(again.workbook) << again.error;
    EXPECT_EQ(again.workbook->Sheet("Zeta")->Get(2, 2).Number(), 4);
    // The formula text survives the save together with the new cell.
    EXPECT_EQ(again.workbook->Sheet("Zeta")->Get(3, 3).formula, "1+1");
}

TEST(Workbook, ATemplateCopyIsFilledReadAndSavedOnQuit) {
    test::TestFolder folder;
    std::filesystem::path templatePath = test::DefaultTemplate("Sablon1.xlsx");
    // The template's parts are read before copying, so the end of the test can show the template
    // file itself is unchanged.
    std::map<std::string, std::string> original = test::ReadZip(templatePath);
    ASSERT_FALSE(original.empty()) << "no template at " << templatePath;
    std::filesystem::path path = folder / "S2003123-45678.xlsx";

    Workbook::Opened opened = Workbook::OpenTemplateCopy(templatePath, path);
    ASSERT_TRUE(opened.workbook) << opened.error;
    Workbook& workbook = *opened.workbook;
    Worksheet* daily = workbook.Sheet("Gunluk");
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily, workbook.Sheet(1));
    EXPECT_EQ(daily->Get(1, 1).text, "İstasyon No:");  // the template's own heading

    EXPECT_TRUE(daily->SetValue(1, 3, "123-45678"));
    // Markup characters are kept as given and escaped only in the XML, as checked further down.
    EXPECT_TRUE(daily->SetValue(1, 7, "Çamlıdere <Köprü> & Ağıl"));
    EXPECT_TRUE(daily->SetValue(2, 14, "2003"));
    // The apostrophe makes the cell text and is not saved, so it reads back as "06:30"; " 123"
    // becomes the number 123.
    EXPECT_TRUE(daily->SetValue(5, 2, "'06:30"));
    EXPECT_TRUE(daily->SetValue(5, 3, " 123"));
    // SetFormula stores both the formula and its cached value 123, which a reader sees without
    // recalculating.
    EXPECT_TRUE(daily->SetFormula(22, 3, "AVERAGE(F5:F20,M5:M20)", 123));
    EXPECT_EQ(daily->Get(1, 7).text, "Çamlıdere <Köprü> & Ağıl");
    EXPECT_EQ(daily->Get(5, 3).Number(), 123);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written before saving";

    // Quit saves and closes. After it no sheet is reachable and Run returns an error instead of
    // running.
    ASSERT_EQ(workbook.Quit(), "");
    EXPECT_FALSE(workbook.IsOpen());
    EXPECT_EQ(workbook.Sheet(1), nullptr);
    EXPECT_NE(workbook.Run("Macro2"), "");

    Workbook::Opened again = Workbook::Open(path);
    ASSERT_TRUE(again.workbook) << again.error;
    Worksheet* saved = again.workbook->Sheet("gunluk");
    EXPECT_EQ(saved->Get(1, 3).text, "123-45678");
    EXPECT_EQ(saved->Get(2, 14).Number(), 2003);
    EXPECT_EQ(saved->Get(5, 2).text, "06:30");
    EXPECT_EQ(saved->Get(22, 3).formula, "AVERAGE(F5:F20,M5:M20)");
    EXPECT_EQ(saved->Get(22, 3).Number(), 123);

    // The XML itself: inline strings, the template's styles kept, a true dimension.
    std::map<std::string, std::string> parts = test::ReadZip(path);
    const std::string& before = original["xl/worksheets/sheet1.xml"];
    const std::string& after = parts["xl/worksheets/sheet1.xml"];
    // Each filled cell keeps the style index s the template gave it.
    for (const char* cell : {"<c r=\"C1\"", "<c r=\"B5\"", "<c r=\"C5\"", "<c r=\"C22\""}) {
        std::string style = test::AttributeIn(before, cell, "s");
        EXPECT_NE(style, "") << cell << " has a style in the template";
        EXPECT_EQ(test::AttributeIn(after, cell, "s"), style) << cell;
    }
    // New text is written as inline strings, which is why the shared strings part can stay byte
    // for byte as the template has it.
    EXPECT_EQ(test::AttributeIn(after, "<c r=\"B5\"", "t"), "inlineStr");
    EXPECT_NE(after.find("<t xml:space=\"preserve\">Çamlıdere &lt;Köprü&gt; &amp; Ağıl</t>"),
              std::string::npos);
    EXPECT_EQ(test::AttributeIn(after, "<dimension", "ref"),
              test::AttributeIn(before, "<dimension", "ref"));
    EXPECT_EQ(parts["xl/sharedStrings.xml"], original["xl/sharedStrings.xml"]);
    EXPECT_EQ(parts["xl/styles.xml"], original["xl/styles.xml"]);
    // Sheet 3 was not filled, so its part is copied unchanged.
    EXPECT_EQ(parts["xl/worksheets/sheet3.xml"], original["xl/worksheets/sheet3.xml"]);
    EXPECT_EQ(test::ReadZip(templatePath), original) << "the template itself is not touched";
}

TEST(Workbook, AMissingOrDamagedTemplateIsNamedAndNothingIsWritten) {
    test::TestFolder folder;
    std::optional<std::string> templateBytes = ReadWholeFile(test::DefaultTemplate("Sablon1.xlsx"));
    // The template must be large enough that cutting it in half leaves a damaged archive.
    ASSERT_TRUE(templateBytes && templateBytes->size() > 1000);
    test::ZipEntries noPackageRelationships = OddlyNamedWorkbook(kZetaSheet);
    // Position 1 is _rels/.rels, so the package loses its relationships part. Position 2 is
    // book/main.xml, which gets XML with no closing tags.
    noPackageRelationships.erase(noPackageRelationships.begin() + 1);
    test::ZipEntries brokenWorkbookPart = OddlyNamedWorkbook(kZetaSheet);
    brokenWorkbookPart[2].second = "<workbook><sheets>";
    test::WriteZip(folder / "no rels.xlsx", noPackageRelationships);
    test::WriteZip(folder / "broken book.xlsx", brokenWorkbookPart);
    test::WriteZip(folder / "broken sheet.xlsx", OddlyNamedWorkbook("<worksheet><sheetData>"));
    // A stored part whose bytes no longer match its checksum.
    test::WriteZip(folder / "bad checksum.xlsx", OddlyNamedWorkbook(kZetaSheet), false);
    std::string stored = folder.Read("bad checksum.xlsx");
    stored.replace(stored.find("Zeta text"), 9, "Zeta tExt");
    folder.Write("bad checksum.xlsx", stored);
    folder.Write("text.xlsx", "İstasyon,Ad\r\n");
    folder.Write("truncated.xlsx", templateBytes->substr(0, templateBytes->size() / 2));
    // A directory with an .xlsx name, for the "not a file" case.
    std::filesystem::create_directory(folder / "folder.xlsx");

    struct Case {
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {"Şablon yok.xlsx", "there is no such file"},
        {"folder.xlsx", "it is not a file"},
        {"text.xlsx", "not a workbook (.xlsx)"},
        {"truncated.xlsx", "not a workbook (.xlsx)"},
        {"no rels.xlsx", "_rels/.rels"},
        {"broken book.xlsx", "the part book/main.xml is damaged"},
        {"broken sheet.xlsx", "the sheet \"Zeta\""},
        {"bad checksum.xlsx", "the part book/strings.xml is damaged"},
    };
    std::filesystem::path target = folder / "S2003123-45678.xlsx";
    // An earlier workbook sits at the target, and every failing open must leave it exactly as it
    // was.
    folder.Write("S2003123-45678.xlsx", "older workbook");
    for (const Case& c : cases) {
        Workbook::Opened opened = Workbook::OpenTemplateCopy(folder / c.name, target);
        EXPECT_FALSE(opened.workbook) << c.name;
        // Each error names the template's full path and contains the case's reason.
        EXPECT_NE(opened.error.find((folder / c.name).string()), std::string::npos) << opened.error;
        EXPECT_NE(opened.error.find(c.reason), std::string::npos) << opened.error;
        EXPECT_EQ(folder.Read("S2003123-45678.xlsx"), "older workbook");
    }
}

TEST(Workbook, AFailedSaveNamesTheWorkbookAndLeavesNothingBehind) {
    test::TestFolder folder;
    // The target's parent folder does not exist, so the save on Quit must fail.
    std::filesystem::path target = folder / "no such folder" / "S2003123-45678.xlsx";
    Workbook::Opened opened =
        Workbook::OpenTemplateCopy(test::DefaultTemplate("Sablon1_E.xlsx"), target);
    ASSERT_TRUE(opened.workbook) << opened.error;
    EXPECT_TRUE(opened.workbook->Sheet("Daily")->SetValue(1, 3, "123-45678"));
    std::string error = opened.workbook->Quit();
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    // Nothing is left in the test folder after the failed save: no folder and no partial file.
    EXPECT_FALSE(std::filesystem::exists(folder / "no such folder"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              0);
}

// A sheet part with rows of its own among those the tests fill: text, a styled row and a
// row far down, whitespace between them, and styled columns.
const std::string kSparseSheet =
    "<worksheet xmlns=\"" + kMain +
    R"("><dimension ref="A1"/><cols><col min="3" max="3" style="4"/></cols><sheetData>)"
    "\n  "
    R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Title</t></is></c></row>)"
    "\n  "
    R"(<row r="5" s="9" customFormat="1"/>)"
    "\n  "
    R"(<row r="40"><c r="B40"><v>7</v></c></row>)"
    "\n"
    R"(</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75")"
    R"( header="0.3" footer="0.3"/></worksheet>)";

// Fills rows 2 to 60 of the first sheet, cells out of column order; with `writeOut` each
// row is written out as soon as it is complete.
std::string FillAndSave(const std::filesystem::path& path, bool writeOut) {
    Workbook::Opened opened = Workbook::Open(path);
    if (!opened.workbook) return opened.error;
    // Sheet 1 of the sparse package is Zeta, a worksheet, so the dereference finds a sheet.
    Worksheet& sheet = *opened.workbook->Sheet(1);
    for (int row = 2; row <= 60; ++row) {
        // Column 3 is set before column 1, so the writer must order a row's cells itself.
        EXPECT_TRUE(sheet.SetValue(row, 3, " " + std::to_string(row)));
        EXPECT_TRUE(sheet.SetValue(row, 1, "'<" + std::to_string(row) + "> & co"));
        // Rows 7, 14, …, 56 get a formula in column 4, which makes D the last used column, so the
        // dimension becomes A1:D60.
        if (row % 7 == 0) {
            EXPECT_TRUE(sheet.SetFormula(row, 4, "C" + std::to_string(row), row));
        }
        // WriteRowsBefore(row + 1) writes every row up to `row` out of memory, including the
        // sheet's own rows 5 and 40 when the filling passes them.
        if (writeOut) sheet.WriteRowsBefore(row + 1);
    }
    // The selection is set after all rows were written out, so it must still reach the saved
    // sheet.
    sheet.Select(3, 1);
    return opened.workbook->Save();
}

TEST(Workbook, RowsWrittenOutAsTheyAreFilledMakeTheSameSheet) {
    test::TestFolder folder;
    test::WriteZip(folder / "whole.xlsx", OddlyNamedWorkbook(kSparseSheet));
    test::WriteZip(folder / "rows.xlsx", OddlyNamedWorkbook(kSparseSheet));
    ASSERT_EQ(FillAndSave(folder / "whole.xlsx", false), "");
    ASSERT_EQ(FillAndSave(folder / "rows.xlsx", true), "");
    std::map<std::string, std::string> whole = test::ReadZip(folder / "whole.xlsx");
    std::map<std::string, std::string> rows = test::ReadZip(folder / "rows.xlsx");
    ASSERT_FALSE(rows.empty());
    // Writing rows out early must give the same bytes as writing the whole sheet at save, for this
    // part and every other.
    EXPECT_EQ(rows["data/zeta.xml"], whole["data/zeta.xml"]);
    EXPECT_TRUE(rows == whole) << "every other part is the same too";
    // The sheet's own rows keep their places and their whitespace among the new ones.
    const std::string& xml = rows["data/zeta.xml"];
    EXPECT_NE(xml.find("<dimension ref=\"A1:D60\"/>"), std::string::npos);
    // Row 2 follows row 1 with the sheet's own newline and indent, and the existing row 40 keeps
    // its place between 39 and 41.
    EXPECT_NE(xml.find("</row>\n  <row r=\"2\">"), std::string::npos);
    EXPECT_LT(xml.find("<row r=\"39\">"), xml.find("<row r=\"40\">"));
    EXPECT_LT(xml.find("<row r=\"40\">"), xml.find("<row r=\"41\">"));

    Workbook::Opened again = Workbook::Open(folder / "rows.xlsx");
    ASSERT_TRUE(again.workbook) << again.error;
    Worksheet& sheet = *again.workbook->Sheet(1);
    EXPECT_EQ(sheet.Get(1, 1).text, "Title");
    EXPECT_EQ(sheet.Get(40, 2).Number(), 7);
    // Row 40 keeps its own B40 value 7 and gains the filled A40.
    EXPECT_EQ(sheet.Get(40, 1).text, "<40> & co");
    // 42 is a multiple of 7, so it has the formula C42 with cached value 42.
    EXPECT_EQ(sheet.Get(42, 4).formula, "C42");
    EXPECT_EQ(sheet.Get(42, 4).Number(), 42);
}

TEST(Workbook, ACellSetAfterItsRowWasWrittenOutIsRefusedAndTheSaveFails) {
    test::TestFolder folder;
    std::filesystem::path path = folder / "S2003123-45678.xlsx";
    Workbook::Opened opened =
        Workbook::OpenTemplateCopy(test::DefaultTemplate("Sablon1.xlsx"), path);
    ASSERT_TRUE(opened.workbook) << opened.error;
    Worksheet& readings = *opened.workbook->Sheet("Tamami");
    EXPECT_TRUE(readings.SetValue(3, 1, "'01/10/2002"));
    // Rows 1 to 9 are written out, so cells in them can no longer be set; row 10 still can.
    readings.WriteRowsBefore(10);
    EXPECT_EQ(readings.WriteError(), "");
    EXPECT_FALSE(readings.SetValue(5, 1, "'late"));
    EXPECT_FALSE(readings.SetFormula(9, 2, "1+1", 2));
    // A written row has left memory, so reading it gives an empty cell.
    EXPECT_EQ(readings.Get(3, 1).kind, CellKind::Empty) << "a row written out has left memory";
    EXPECT_TRUE(readings.SetValue(10, 2, "12"));
    // The rows written out still count for the sheet's extent.
    std::optional<Worksheet::Range> used = readings.UsedRange();
    ASSERT_TRUE(used);
    EXPECT_EQ(used->first.row, 1);
    EXPECT_EQ(used->last.row, 10);
    // Each refused write is recorded in WriteError with its cell reference. Save then fails naming
    // both the path and the cell, and writes no file.
    EXPECT_NE(readings.WriteError().find("A5"), std::string::npos) << readings.WriteError();

    std::string error = opened.workbook->Save();
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find("A5"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The compressed bytes of an entry as the archive stores them.
std::string StoredBytes(const std::filesystem::path& path, const std::string& name) {
    int error = 0;
    // The archive is opened read-only, and an archive that cannot be opened gives an empty string.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return {};
    std::string bytes;
    zip_stat_t stat;
    if (zip_stat(archive, name.c_str(), 0, &stat) == 0) {
        // ZIP_FL_COMPRESSED reads the entry's raw stored bytes without inflating them, so
        // comp_size is the length to read. A short read clears the result.
        if (zip_file_t* file = zip_fopen(archive, name.c_str(), ZIP_FL_COMPRESSED)) {
            bytes.resize(static_cast<size_t>(stat.comp_size));
            if (zip_fread(file, bytes.data(), bytes.size()) !=
                static_cast<zip_int64_t>(bytes.size()))
                bytes.clear();
            zip_fclose(file);
        }
    }
    // zip_discard closes the read-only archive without writing anything back.
    zip_discard(archive);
    return bytes;
}

TEST(Workbook, PartsNotTouchedAreCopiedAsTheTemplateStoresThem) {
    test::TestFolder folder;
    std::filesystem::path templatePath = test::DefaultTemplate("Sablon2.xlsx");
    std::filesystem::path path = folder / "Q2003123-45678.xlsx";
    Workbook::Opened opened = Workbook::OpenTemplateCopy(templatePath, path);
    ASSERT_TRUE(opened.workbook) << opened.error;
    EXPECT_TRUE(opened.workbook->Sheet("Tamami")->SetValue(3, 1, "'01/10/2002"));
    ASSERT_EQ(opened.workbook->Quit(), "");
    // These parts are not changed by filling the readings sheet, so their compressed bytes must
    // equal the template's exactly. The filled sheet3 part must differ.
    for (const char* part : {"xl/styles.xml", "xl/theme/theme1.xml", "xl/sharedStrings.xml",
                             "xl/worksheets/sheet2.xml", "docProps/app.xml"}) {
        std::string stored = StoredBytes(templatePath, part);
        EXPECT_FALSE(stored.empty()) << part;
        EXPECT_TRUE(StoredBytes(path, part) == stored) << part;
    }
    EXPECT_FALSE(StoredBytes(path, "xl/worksheets/sheet3.xml") ==
                 StoredBytes(templatePath, "xl/worksheets/sheet3.xml"));
}

TEST(Workbook, MacrosAreFoundByNameAndAnUnknownNameIsAnError) {
    test::TestFolder folder;
    Workbook::Opened opened =
        Workbook::OpenTemplateCopy(test::DefaultTemplate("Sablon1.xlsx"), folder / "S.xlsx");
    ASSERT_TRUE(opened.workbook) << opened.error;
    Workbook& workbook = *opened.workbook;
    int runs = 0;
    // Each macro is a name and a function that returns an empty string on success or its error
    // text.
    workbook.SetMacros({{"Macro2",
                         [&](Workbook& book) {
                             ++runs;
                             EXPECT_TRUE(book.Sheet(1)->SetNumber(22, 3, 5));
                             return std::string();
                         }},
                        {"Failing", [](Workbook&) { return std::string("it failed"); }}});
    // Lookup ignores case, so "macro2" runs Macro2.
    EXPECT_EQ(workbook.Run("macro2"), "");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(workbook.Run("Failing"), "it failed");
    // An unknown name runs nothing; the error names the macro and the workbook's path.
    std::string error = workbook.Run("Macro9");
    EXPECT_NE(error.find("Macro9"), std::string::npos);
    EXPECT_NE(error.find((folder / "S.xlsx").string()), std::string::npos);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace kovu3
