/*
 * Opens an .xlsx package and keeps, beside it, the parsed workbook part, its relationships, the
 * shared-strings table and one Worksheet per worksheet tab. Load and ReadPackage fill all of these
 * before any other member runs. Defined names, views and calculation settings are edited in the
 * workbook XML held in memory, and cells through the Worksheet objects. Save compresses the
 * modified sheets, drops the calculation chain, puts the new workbook part into the package and
 * writes everything to a ReplacingFile that only Commit puts in place. Quit saves and then closes,
 * after which Sheet, Run and Save refuse.
 */
#include "reports/workbook.h"

#include <system_error>

#include "reports/shared_strings.h"
#include "reports/xlsx_package.h"
#include "reports/xlsx_relationships.h"
#include "reports/xml_part.h"
#include "reports/zip_writer.h"
#include "shell/file_io.h"

namespace kovu3 {
namespace {

// The package's content-types part; RemoveCalculationChain reads it and may rewrite its Override
// entries.
constexpr std::string_view kContentTypesPart = "[Content_Types].xml";
// An Override with this content type is dropped by RemoveCalculationChain even when no
// relationship named its part.
constexpr std::string_view kCalcChainContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml";

// The children of <workbook> in the order the schema requires.
constexpr std::string_view kWorkbookOrder[] = {"fileVersion",    "fileSharing",
                                               "workbookPr",     "workbookProtection",
                                               "bookViews",      "sheets",
                                               "functionGroups", "externalReferences",
                                               "definedNames",   "calcPr",
                                               "oleSize",        "customWorkbookViews",
                                               "pivotCaches",    "smartTagPr",
                                               "smartTagTypes",  "webPublishing",
                                               "fileRecoveryPr", "webPublishObjects",
                                               "extLst"};

// Goes through ChildInSchemaOrder with kWorkbookOrder, so a child added to <workbook> stands where
// the schema order puts it; definedNames, bookViews and calcPr are reached this way.
pugi::xml_node WorkbookChild(pugi::xml_node root, const char* name) {
    return ChildInSchemaOrder(root, name, kWorkbookOrder);
}

// The relationship id of a <sheet>: its "r:id", whatever prefix the file gives that namespace.
std::string_view SheetRelationshipId(pugi::xml_node sheet) {
    // The first attribute with a prefix before ":id" wins: "r:id" or "x:id" match, a bare "id" or
    // ":id" does not. With no match the empty id comes back, and ReadPackage then reports that the
    // sheet names no part unless some relationship has an empty id.
    for (pugi::xml_attribute attribute : sheet.attributes()) {
        std::string_view name = attribute.name();
        if (name.size() > 3 && name.ends_with(":id")) return attribute.value();
    }
    return {};
}

// A sheet name as formulas and defined names write it: in quotes, quotes doubled.
std::string QuotedSheetName(std::string_view name) {
    // Example: O'Brien becomes 'O''Brien', and Daily becomes 'Daily'; the quotes are added even
    // where the name would not need them.
    std::string quoted = "'";
    for (char c : name) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return quoted + "'";
}

}  // namespace

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

Workbook::Opened Workbook::OpenTemplateCopy(const std::filesystem::path& templatePath,
                                            const std::filesystem::path& workbookPath) {
    // The source is the template but the target is workbookPath, so Save never writes over the
    // template.
    return Load(templatePath, "template", workbookPath);
}

Workbook::Opened Workbook::Open(const std::filesystem::path& path) {
    // Source and target are the same path, so Save replaces the very file that was read.
    return Load(path, "workbook", path);
}

Workbook::Opened Workbook::Load(const std::filesystem::path& source, std::string_view what,
                                const std::filesystem::path& target) {
    // Every error of this load starts with this prefix naming the source; `what` ("template" or
    // "workbook") tells which kind of file it was.
    std::string prefix = "Cannot open the " + std::string(what) + " " + source.string() + ": ";
    std::error_code ec;
    // The error_code only keeps the checks from throwing; a path that cannot be checked counts as
    // not a file, and exists then picks between the two messages.
    if (!std::filesystem::is_regular_file(source, ec)) {
        return {nullptr, prefix + (std::filesystem::exists(source, ec) ? "it is not a file"
                                                                       : "there is no such file")};
    }
    std::optional<std::string> bytes = ReadWholeFile(source);
    if (!bytes) return {nullptr, prefix + "it cannot be read"};
    XlsxPackage::Opened opened = XlsxPackage::FromBytes(std::move(*bytes));
    if (!opened.package) {
        return {nullptr, prefix + "it is not a workbook (.xlsx) or is damaged: " + opened.error};
    }
    // The constructor is private, so new is used here instead of make_unique.
    std::unique_ptr<Workbook> workbook(new Workbook);
    workbook->package_ = std::move(opened.package);
    // path_ is the target, not the source, so a template copy is saved under its new name.
    workbook->path_ = target;
    // The workbook is only handed out when ReadPackage found everything; on an error it is
    // destroyed here together with its package.
    std::string error = workbook->ReadPackage(what);
    if (!error.empty()) return {nullptr, prefix + error};
    return {std::move(workbook), {}};
}

std::string Workbook::ReadPackage(std::string_view what) {
    // Reads a part and parses it into `document`; an empty text means success, otherwise the
    // package's read error or the parse error with the part's name.
    auto parsePart = [&](std::string_view name, pugi::xml_document& document) -> std::string {
        XlsxPackage::PartBytes part = package_->Read(name);
        if (!part.error.empty()) return part.error;
        std::string error = ParseXmlPart(document, part.bytes);
        if (!error.empty()) return "the part " + std::string(name) + " is damaged: " + error;
        return {};
    };

    // The package's own relationships name the workbook part.
    pugi::xml_document packageRelationships;
    if (std::string error = parsePart("_rels/.rels", packageRelationships); !error.empty()) {
        return error;
    }
    // Only the first internal officeDocument relationship counts, and its target is resolved from
    // the package root, as the base "" gives.
    for (const Relationship& relationship : ReadRelationships(packageRelationships)) {
        if (HasRelationshipKind(relationship, "officeDocument") && !relationship.external) {
            workbookPart_ = ResolveRelationshipTarget("", relationship.target);
            break;
        }
    }
    // The name as the package stores it replaces the resolved one, so later reads and Replace use
    // the stored spelling. When no internal officeDocument relationship was found, workbookPart_
    // is still empty when it is looked up here.
    std::optional<std::string> stored = package_->FindPart(workbookPart_);
    if (!stored) return "the " + std::string(what) + " names no workbook part";
    workbookPart_ = *stored;
    if (std::string error = parsePart(workbookPart_, workbookXml_); !error.empty()) return error;
    // A main part that parses but has another root element is refused, with that element's name in
    // the error.
    if (std::string_view(workbookXml_.document_element().name()) != "workbook") {
        return "the part " + workbookPart_ + " is not a workbook: its root element is <" +
               workbookXml_.document_element().name() + ">";
    }
    // The workbook's relationships map the r:id of each <sheet> and name the shared-strings table;
    // relationshipsXml_ is kept because RemoveCalculationChain edits and rewrites it.
    std::string relationshipsPart = RelationshipsPartName(workbookPart_);
    if (std::string error = parsePart(relationshipsPart, relationshipsXml_); !error.empty()) {
        return error;
    }
    std::vector<Relationship> relationships = ReadRelationships(relationshipsXml_);

    // Without a shared-strings relationship the sheets get this empty table; with several, the
    // last one read replaces the others.
    sharedStrings_ = std::make_unique<SharedStrings>();
    for (const Relationship& relationship : relationships) {
        if (!HasRelationshipKind(relationship, "sharedStrings") || relationship.external) continue;
        pugi::xml_document table;
        std::string part = ResolveRelationshipTarget(workbookPart_, relationship.target);
        if (std::string error = parsePart(part, table); !error.empty()) return error;
        sharedStrings_ = std::make_unique<SharedStrings>(table);
    }

    // Sheets are taken in the order of the <sheet> elements, which is the tab order and so the
    // 1-based numbering of Sheet and SheetName.
    for (pugi::xml_node sheet : workbookXml_.document_element().child("sheets").children("sheet")) {
        std::string name = sheet.attribute("name").value();
        std::string_view id = SheetRelationshipId(sheet);
        const Relationship* found = nullptr;
        // There is no break: when two relationships share the id, the last one is used.
        for (const Relationship& relationship : relationships) {
            if (relationship.id == id) found = &relationship;
        }
        if (!found) return "the sheet \"" + name + "\" names no part";
        SheetEntry entry{name, nullptr};
        // Other kinds, such as chart and dialog sheets, keep a null sheet but still take their
        // number in sheets_.
        if (HasRelationshipKind(*found, "worksheet")) {
            std::string part = ResolveRelationshipTarget(workbookPart_, found->target);
            XlsxPackage::PartBytes bytes = package_->Read(part);
            if (!bytes.error.empty()) return "the sheet \"" + name + "\": " + bytes.error;
            // The sheet keeps the stored name from FindPart as its PartName, under which Save
            // later hands its compressed part to the package.
            Worksheet::Loaded loaded = Worksheet::Parse(name, *package_->FindPart(part),
                                                        bytes.bytes, sharedStrings_.get());
            if (!loaded.sheet) {
                return "the sheet \"" + name + "\" (" + part + ") " + loaded.error;
            }
            entry.sheet = std::move(loaded.sheet);
        }
        sheets_.push_back(std::move(entry));
    }
    // A workbook whose <sheets> list is empty or absent is refused, so SheetCount is at least 1
    // while the workbook is open.
    if (sheets_.empty()) return "the " + std::string(what) + " has no sheets";
    return {};
}

std::string Workbook::SheetName(int number) const {
    // Example: with three tabs, 1 to 3 give their names and 0 or 4 give an empty text. open_ is
    // not checked, but Quit empties sheets_.
    if (number < 1 || number > SheetCount()) return {};
    return sheets_[static_cast<size_t>(number - 1)].name;
}

Worksheet* Workbook::Sheet(int number) {
    // After Quit this gives nullptr for every number; a chart sheet's number also gives nullptr.
    if (!open_ || number < 1 || number > SheetCount()) return nullptr;
    return sheets_[static_cast<size_t>(number - 1)].sheet.get();
}

Worksheet* Workbook::Sheet(std::string_view name) {
    if (!open_) return nullptr;
    // The first tab whose name matches wins.
    for (SheetEntry& entry : sheets_) {
        if (EqualsIgnoringCase(entry.name, name)) return entry.sheet.get();
    }
    return nullptr;
}

std::string Workbook::Run(std::string_view macroName) {
    if (!open_) return "The workbook " + path_.string() + " is closed";
    // The first macro whose name matches runs, and its returned text is passed on unchanged.
    for (auto& [name, macro] : macros_) {
        if (EqualsIgnoringCase(name, macroName)) return macro(*this);
    }
    return "The workbook " + path_.string() + " has no macro \"" + std::string(macroName) + "\"";
}

int Workbook::SheetIndex(const Worksheet& sheet) const {
    // Compares addresses, so only a Worksheet owned by this workbook is found; the index counts
    // from 0, as localSheetId and activeTab do.
    for (size_t i = 0; i < sheets_.size(); ++i) {
        if (sheets_[i].sheet.get() == &sheet) return static_cast<int>(i);
    }
    return -1;
}

void Workbook::SetDefinedName(std::string_view name, int sheetIndex, const std::string& value) {
    pugi::xml_node names = WorkbookChild(workbookXml_.document_element(), "definedNames");
    // One name per sheet: a second entry of the same name makes the spreadsheet repair the file.
    for (pugi::xml_node defined : names.children("definedName")) {
        // A name without localSheetId reads as -1, so a workbook-wide name of the same text is
        // never overwritten by a sheet's name.
        if (EqualsIgnoringCase(defined.attribute("name").value(), name) &&
            defined.attribute("localSheetId").as_int(-1) == sheetIndex) {
            defined.text().set(value.c_str());
            return;
        }
    }
    // With no entry yet for this sheet, a new <definedName> is appended after the others.
    pugi::xml_node defined = names.append_child("definedName");
    defined.append_attribute("name").set_value(std::string(name).c_str());
    defined.append_attribute("localSheetId").set_value(sheetIndex);
    defined.text().set(value.c_str());
}

void Workbook::SetPrintArea(const Worksheet& sheet, CellPosition first, CellPosition last) {
    int index = SheetIndex(sheet);
    // A sheet of another workbook (index -1) or a corner off the sheet leaves the print area as it
    // was, without an error.
    if (index < 0 || !IsOnSheet(first.row, first.column) || !IsOnSheet(last.row, last.column)) {
        return;
    }
    // Kept as the sheet-local name _xlnm.Print_Area, the quoted sheet name, "!" and the absolute
    // range of the two corners; setting it again replaces the old range.
    SetDefinedName("_xlnm.Print_Area", index,
                   QuotedSheetName(sheet.Name()) + "!" + AbsoluteRange(first, last));
}

void Workbook::SetPrintTitleRows(const Worksheet& sheet, int firstRow, int lastRow) {
    int index = SheetIndex(sheet);
    if (index < 0 || !IsOnSheet(firstRow, 1) || !IsOnSheet(lastRow, 1)) return;
    // Example: rows 1 and 2 of the sheet Readings give 'Readings'!$1:$2; column 1 in the check
    // above only lets IsOnSheet test the row numbers.
    SetDefinedName("_xlnm.Print_Titles", index,
                   QuotedSheetName(sheet.Name()) + "!$" + std::to_string(firstRow) + ":$" +
                       std::to_string(lastRow));
}

void Workbook::ActivateSheet(int number) {
    if (!open_ || number < 1 || number > SheetCount()) return;
    pugi::xml_node views = WorkbookChild(workbookXml_.document_element(), "bookViews");
    // Only the first <workbookView> is changed; one is added when the file has none.
    pugi::xml_node view = views.child("workbookView");
    if (!view) view = views.append_child("workbookView");
    // activeTab counts from 0, so tab number 3 is stored as 2.
    AttributeOf(view, "activeTab").set_value(number - 1);
    // The tab bar must not start after the active tab.
    if (view.attribute("firstSheet").as_int(0) > number - 1) {
        view.attribute("firstSheet").set_value(number - 1);
    }
    // Every worksheet's tabSelected follows, so among the worksheets only the active one stays
    // selected; chart sheets have no Worksheet and keep their flag.
    for (size_t i = 0; i < sheets_.size(); ++i) {
        if (sheets_[i].sheet) sheets_[i].sheet->SetTabSelected(static_cast<int>(i) == number - 1);
    }
}

void Workbook::RemoveCalculationChain() {
    // The chain lists formula cells in calculation order; after cells changed it would be
    // stale, and the spreadsheet rebuilds it on the full calculation at load.
    std::vector<std::string> removedParts;
    pugi::xml_node root = relationshipsXml_.document_element();
    for (pugi::xml_node node = root.child("Relationship"); node;) {
        // The next sibling is taken before a possible removal, since the removed node cannot be
        // stepped from afterwards.
        pugi::xml_node next = node.next_sibling("Relationship");
        // Built from the node so that HasRelationshipKind can test its Type.
        Relationship relationship{node.attribute("Id").value(), node.attribute("Type").value(),
                                  node.attribute("Target").value(), false};
        if (HasRelationshipKind(relationship, "calcChain")) {
            removedParts.push_back(ResolveRelationshipTarget(workbookPart_, relationship.target));
            root.remove_child(node);
        }
        node = next;
    }
    // The relationships part is only rewritten when a calcChain relationship was actually removed.
    if (!removedParts.empty()) {
        package_->Replace(RelationshipsPartName(workbookPart_),
                          SerializeXmlPart(relationshipsXml_));
    }

    XlsxPackage::PartBytes types = package_->Read(kContentTypesPart);
    pugi::xml_document typesXml;
    // A content-types part that cannot be read or parsed ends the work here, before any part is
    // removed from the package.
    if (!types.error.empty() || !ParseXmlPart(typesXml, types.bytes).empty()) return;
    bool typesChanged = false;
    pugi::xml_node typesRoot = typesXml.document_element();
    for (pugi::xml_node node = typesRoot.child("Override"); node;) {
        pugi::xml_node next = node.next_sibling("Override");
        // Resolved from the base "" like the package's own relationship targets, so it can be
        // compared with the names in removedParts.
        std::string part = ResolveRelationshipTarget("", node.attribute("PartName").value());
        bool named = false;
        for (const std::string& removed : removedParts) named |= EqualsIgnoringCase(part, removed);
        // An Override goes when it names a removed part or has the calcChain content type; a part
        // found only the second way joins removedParts, so it leaves the package as well.
        if (named || node.attribute("ContentType").value() == kCalcChainContentType) {
            removedParts.push_back(part);
            typesRoot.remove_child(node);
            typesChanged = true;
        }
        node = next;
    }
    if (typesChanged) package_->Replace(kContentTypesPart, SerializeXmlPart(typesXml));
    for (const std::string& part : removedParts) package_->Remove(part);
}

std::string Workbook::Save() {
    if (!open_) return "The workbook " + path_.string() + " is closed";
    const std::string failed = "Cannot write the workbook " + path_.string() + ": ";
    // sheetParts owns the compression streams that `compressed` only points to, so it must live
    // until WriteTo has finished.
    std::vector<Worksheet::CompressedPart> sheetParts;
    XlsxPackage::CompressedParts compressed;
    for (SheetEntry& entry : sheets_) {
        // Chart sheets and worksheets not modified are not compressed here.
        if (!entry.sheet || !entry.sheet->Modified()) continue;
        sheetParts.push_back(entry.sheet->Compress());
        // A sheet that refused a cell, or whose rows could not be compressed or framed, stops the
        // save before anything is written.
        if (!entry.sheet->WriteError().empty()) return failed + entry.sheet->WriteError();
        compressed.emplace_back(entry.sheet->PartName(), sheetParts.back().pieces);
    }
    // Values written here come with their formulas' results, but the spreadsheet is asked
    // to compute everything again when it opens the file.
    pugi::xml_node calculation = WorkbookChild(workbookXml_.document_element(), "calcPr");
    AttributeOf(calculation, "fullCalcOnLoad").set_value("1");
    // Must run before WriteTo, since it edits and removes parts of the package.
    RemoveCalculationChain();
    package_->Replace(workbookPart_, SerializeXmlPart(workbookXml_));

    ReplacingFile file(path_);
    // Returning on a WriteTo error skips Commit, so the file at path_ is not touched.
    if (std::string error = package_->WriteTo(file, compressed); !error.empty())
        return failed + error;
    // Commit's result is the save's result: empty once the new file is in place.
    return file.Commit();
}

std::string Workbook::Quit() {
    // The workbook closes even when Save failed; its error is still returned.
    std::string error = Save();
    open_ = false;
    // After this, Sheet, Run and Save refuse because open_ is false, and the sheets and package
    // are freed.
    sheets_.clear();
    package_.reset();
    return error;
}

}  // namespace kovu3
