/*
 * Holds one worksheet part for editing: the parsed XML with maps from row and column to its <row>
 * and <c> nodes, plus the rows the file did not have, kept as plain cells and written out only as
 * text. Parse runs BuildIndex once; the Set and Clear methods then write either into an indexed
 * row's XML or into plainRows_, and Get reads both. WriteRowsBefore may stream leading rows into a
 * compression stream and drop them, after which those rows refuse writes. Compress writes the
 * remaining rows at save time and frames them with a head and a tail made from the rest of the
 * part.
 */
#include "reports/worksheet.h"

#include <charconv>
#include <cmath>

#include "reports/shared_strings.h"
#include "reports/sheet_text.h"
#include "reports/xml_part.h"
#include "reports/zip_writer.h"
#include "shell/whole_number.h"

namespace kovu3 {
namespace {

// The children of <worksheet>, and of <sheetView>, in the order the schema requires.
constexpr std::string_view kWorksheetOrder[] = {"sheetPr",
                                                "dimension",
                                                "sheetViews",
                                                "sheetFormatPr",
                                                "cols",
                                                "sheetData",
                                                "sheetCalcPr",
                                                "sheetProtection",
                                                "protectedRanges",
                                                "scenarios",
                                                "autoFilter",
                                                "sortState",
                                                "dataConsolidate",
                                                "customSheetViews",
                                                "mergeCells",
                                                "phoneticPr",
                                                "conditionalFormatting",
                                                "dataValidations",
                                                "hyperlinks",
                                                "printOptions",
                                                "pageMargins",
                                                "pageSetup",
                                                "headerFooter",
                                                "rowBreaks",
                                                "colBreaks",
                                                "customProperties",
                                                "cellWatches",
                                                "ignoredErrors",
                                                "smartTags",
                                                "drawing",
                                                "legacyDrawing",
                                                "legacyDrawingHF",
                                                "drawingHF",
                                                "picture",
                                                "oleObjects",
                                                "controls",
                                                "webPublishItems",
                                                "tableParts",
                                                "extLst"};
// Children of <sheetView> in schema order, so UpdateSelection places a new <selection> after any
// <pane>.
constexpr std::string_view kSheetViewOrder[] = {"pane", "selection", "pivotSelection", "extLst"};

// Marks the place of the rows in the part while its frame is written.
constexpr std::string_view kRowsMark = "kovu3-rows";

// As with the workbook, a child added to <worksheet> stands where kWorksheetOrder puts it.
pugi::xml_node WorksheetChild(pugi::xml_node root, const char* name) {
    return ChildInSchemaOrder(root, name, kWorksheetOrder);
}

bool IsTrue(const pugi::xml_attribute& attribute) {
    // Only "1" and "true" count; a missing attribute or any other text is false.
    std::string_view value = attribute.value();
    return value == "1" || value == "true";
}

void SetAttribute(pugi::xml_node node, const char* name, const char* value) {
    AttributeOf(node, name).set_value(value);
}

}  // namespace

Worksheet::Loaded Worksheet::Parse(std::string name, std::string partName, std::string_view bytes,
                                   const SharedStrings* sharedStrings) {
    // The constructor is private; the sheet keeps the shared-strings pointer without owning it, so
    // that table must outlive the sheet.
    std::unique_ptr<Worksheet> sheet(new Worksheet);
    sheet->name_ = std::move(name);
    sheet->partName_ = std::move(partName);
    sheet->sharedStrings_ = sharedStrings;
    std::string error = ParseXmlPart(sheet->document_, bytes);
    // The index is only built when the part parsed; either error gives a null sheet.
    if (error.empty()) error = sheet->BuildIndex();
    if (!error.empty()) return {nullptr, error};
    return {std::move(sheet), {}};
}

std::string Worksheet::BuildIndex() {
    pugi::xml_node root = document_.document_element();
    if (std::string_view(root.name()) != "worksheet") {
        return std::string("is not a worksheet: its root element is <") + root.name() + ">";
    }
    // sheetData_ is found or placed through WorksheetChild; all reading and writing of rows goes
    // through it.
    sheetData_ = WorksheetChild(root, "sheetData");
    for (pugi::xml_node column : root.child("cols").children("col")) {
        std::string style = column.attribute("style").value();
        // Columns with no style or style "0" are left out, so NewCellStyle gives their new cells
        // no s attribute.
        if (style.empty() || style == "0") continue;
        columnStyles_.push_back(
            ColumnStyle{column.attribute("min").as_int(), column.attribute("max").as_int(), style});
    }
    // Rows and cells are indexed in file order. Each must come after the ones before it;
    // a file written out of order is put in order, as the spreadsheet requires it.
    int lastRow = 0;
    for (pugi::xml_node row = sheetData_.child("row"); row;) {
        pugi::xml_node nextRow = row.next_sibling("row");
        std::optional<int> number =
            ParseWholeNumber<int>(row.attribute("r").value(), WholeNumberBlanks::Refused);
        if (!number) {
            number = lastRow + 1;  // a row without a number follows the one before it
            SetAttribute(row, "r", std::to_string(*number).c_str());
        }
        // Example: r="0", or a number above kMaxSheetRow, refuses the whole sheet.
        if (*number < 1 || *number > kMaxSheetRow) {
            return "has a row numbered " + std::to_string(*number);
        }
        // rows_ is ordered by number; a second row of the same number refuses the sheet.
        auto [entry, added] = rows_.try_emplace(*number, RowEntry{row, {}});
        if (!added) return "has row " + std::to_string(*number) + " twice";
        // A row numbered below one already seen is moved in the XML before the next higher row, so
        // file order always equals the map's order, which WriteRows relies on. Example: rows 1, 5,
        // 3 in the file end up as 1, 3, 5.
        if (auto after = std::next(entry); after != rows_.end()) {
            sheetData_.insert_move_before(row, after->second.node);
        }
        lastRow = *number;

        int lastColumn = 0;
        for (pugi::xml_node cell = row.child("c"); cell;) {
            pugi::xml_node nextCell = cell.next_sibling("c");
            std::string_view reference = cell.attribute("r").value();
            // A cell without r takes the column after the previous cell of the row.
            int column = lastColumn + 1;
            if (!reference.empty()) {
                std::optional<CellPosition> position = ParseCellReference(reference);
                if (!position) return "has a cell named \"" + std::string(reference) + "\"";
                // Only the column of the reference is used; the row is the row's own. Example: a
                // cell named B7 inside row 5 is renamed B5.
                column = position->column;
            }
            if (column > kMaxSheetColumn) return "has a cell beyond the last column";
            std::string expected = CellReference(*number, column);
            if (reference != expected) SetAttribute(cell, "r", expected.c_str());
            // A second cell of the same column refuses the sheet; otherwise cells are put in
            // column order as rows are.
            auto [cellEntry, cellAdded] = entry->second.cells.try_emplace(column, cell);
            if (!cellAdded) return "has cell " + expected + " twice";
            if (auto after = std::next(cellEntry); after != entry->second.cells.end()) {
                row.insert_move_before(cell, after->second);
            }
            lastColumn = column;
            cell = nextCell;
        }
        row = nextRow;
    }
    return {};
}

Worksheet::Worksheet() = default;
Worksheet::~Worksheet() = default;

pugi::xml_node Worksheet::FindCell(int row, int column) const {
    // Gives a null node when the row or the cell is not indexed; plain cells are not looked at.
    auto rowEntry = rows_.find(row);
    if (rowEntry == rows_.end()) return {};
    auto cell = rowEntry->second.cells.find(column);
    return cell == rowEntry->second.cells.end() ? pugi::xml_node() : cell->second;
}

const Worksheet::PlainCell* Worksheet::FindPlainCell(int row, int column) const {
    // Looks only in plainRows_, scanning the row's cells in order.
    auto found = plainRows_.find(row);
    if (found == plainRows_.end()) return nullptr;
    for (const PlainCell& cell : found->second)
        if (cell.column == column) return &cell;
    return nullptr;
}

std::string Worksheet::NewCellStyle(const RowEntry* row, int column) const {
    // A row with customFormat gives its own style, even an empty one, before any column style;
    // plain rows pass nullptr and get column styles only. The first <col> range that holds the
    // column wins.
    if (row && IsTrue(row->node.attribute("customFormat"))) return row->node.attribute("s").value();
    for (const ColumnStyle& style : columnStyles_) {
        if (column >= style.first && column <= style.last) return style.style;
    }
    return {};
}

bool Worksheet::Writable(int row, int column) {
    if (!IsOnSheet(row, column)) return false;
    // Rows at or past writtenBefore_ are still held; rows before it were released by
    // WriteRowsBefore.
    if (row >= writtenBefore_) return true;
    // Only the first such error is kept; Save reports it after Compress. Example: after
    // WriteRowsBefore(100), setting a cell of row 50 returns false and records this.
    if (writeError_.empty()) {
        writeError_ = "the cell " + CellReference(row, column) + " of the sheet \"" + name_ +
                      "\" was set after its row had been written";
    }
    return false;
}

Worksheet::PlainCell* Worksheet::PlainCellForWriting(int row, int column) {
    // A long sheet is filled row after row: the row of the last cell is mostly the one.
    if (row != lastPlainRow_.first || !lastPlainRow_.second) {
        // A row the file already had is written through its XML: nullptr sends the caller to
        // CellForWriting.
        if (rows_.count(row)) return nullptr;
        // The cache holds a pointer to the row's cells, so it relies on plainRows_ keeping
        // elements in place as others are added; WriteRows clears it when it erases that row.
        lastPlainRow_ = {row, &plainRows_[row]};
    }
    modified_ = true;
    PlainRow& cells = *lastPlainRow_.second;
    // Cells mostly come in column order: look from the end.
    auto at = cells.end();
    while (at != cells.begin() && std::prev(at)->column >= column) --at;
    if (at != cells.end() && at->column == column) return &*at;
    // cellsAdded_ later makes WriteRows drop the spans hints.
    cellsAdded_ = true;
    at = cells.emplace(at);
    at->column = column;
    at->style = NewCellStyle(nullptr, column);
    return &*at;
}

pugi::xml_node Worksheet::CellForWriting(int row, int column) {
    modified_ = true;
    // Precondition: the row is in rows_, which holds whenever PlainCellForWriting returned
    // nullptr.
    RowEntry& entry = rows_.at(row);
    auto [cellEntry, cellAdded] = entry.cells.try_emplace(column);
    if (cellAdded) {
        auto after = std::next(cellEntry);
        // A new cell goes before the next higher column's node, or before the row's extLst, so
        // cells stay in column order and extLst stays last.
        pugi::xml_node before =
            after != entry.cells.end() ? after->second : entry.node.child("extLst");
        pugi::xml_node cell =
            before ? entry.node.insert_child_before("c", before) : entry.node.append_child("c");
        cell.append_attribute("r").set_value(CellReference(row, column).c_str());
        std::string style = NewCellStyle(&entry, column);
        // A new cell takes the row or column style; an existing cell keeps its own.
        if (!style.empty()) cell.append_attribute("s").set_value(style.c_str());
        cellEntry->second = cell;
        cellsAdded_ = true;
    }
    return cellEntry->second;
}

void Worksheet::DetachSharedFormula(pugi::xml_node master) {
    pugi::xml_node formula = master.child("f");
    // Cells with no formula or an ordinary one are left alone.
    if (std::string_view(formula.attribute("t").value()) != "shared") return;
    std::string_view range = formula.attribute("ref").value();
    if (range.empty()) return;  // a cell that only uses the formula: nothing depends on it
    size_t colon = range.find(':');
    auto first = ParseCellReference(range.substr(0, colon));
    auto last =
        colon == std::string_view::npos ? first : ParseCellReference(range.substr(colon + 1));
    if (!first || !last) return;
    // The other cells of the group hold no formula text of their own; without the master
    // they would name a formula that no longer exists. They keep their values.
    std::string_view group = formula.attribute("si").value();
    // Example: a master at B2 with ref B2:B10 and si 0 takes the <f> from those cells of B3 to B10
    // whose shared formula has si 0, while their <v> stays. Only indexed XML rows are searched, as
    // plain cells never hold shared formulas.
    for (auto row = rows_.lower_bound(first->row); row != rows_.end() && row->first <= last->row;
         ++row) {
        auto& cells = row->second.cells;
        for (auto cell = cells.lower_bound(first->column);
             cell != cells.end() && cell->first <= last->column; ++cell) {
            pugi::xml_node dependent = cell->second.child("f");
            if (cell->second != master && dependent &&
                std::string_view(dependent.attribute("t").value()) == "shared" &&
                group == dependent.attribute("si").value()) {
                cell->second.remove_child(dependent);
            }
        }
    }
}

void Worksheet::ResetCell(pugi::xml_node cell) {
    // Detaching runs first, while the master's <f> with its ref still exists.
    DetachSharedFormula(cell);
    for (pugi::xml_node child = cell.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        std::string_view name = child.name();
        // Other children, such as extLst, and the style attribute s stay.
        if (name == "f" || name == "v" || name == "is") cell.remove_child(child);
        child = next;
    }
    cell.remove_attribute("t");
    cell.remove_attribute("cm");  // metadata of the formula or value just removed
    cell.remove_attribute("vm");
}

pugi::xml_node Worksheet::AddValueChild(pugi::xml_node cell, const char* name) {
    // Keeps extLst the last child of the cell.
    if (pugi::xml_node extension = cell.child("extLst")) {
        return cell.insert_child_before(name, extension);
    }
    return cell.append_child(name);
}

bool Worksheet::SetValue(int row, int column, std::string_view entry) {
    // A leading apostrophe forces text: "'007" is stored as the text 007 and "'" as an empty text.
    // After that, an empty entry clears, a number is stored as a number and anything else as text.
    if (!entry.empty() && entry.front() == '\'') return SetText(row, column, entry.substr(1));
    if (entry.empty()) return Clear(row, column);
    if (std::optional<double> number = ParseSheetNumber(entry)) {
        return SetNumber(row, column, *number);
    }
    return SetText(row, column, entry);
}

bool Worksheet::SetText(int row, int column, std::string_view text) {
    if (!Writable(row, column)) return false;
    // On the plain path no XML is touched; a formula the cell had is dropped.
    if (PlainCell* plain = PlainCellForWriting(row, column)) {
        plain->type = PlainCell::Type::Text;
        plain->value = EncodeSheetText(text);
        plain->formula.clear();
        return true;
    }
    pugi::xml_node cell = CellForWriting(row, column);
    ResetCell(cell);
    // The text goes inline into the cell, not into the shared-strings table, which is only read.
    cell.append_attribute("t").set_value("inlineStr");
    pugi::xml_node content = AddValueChild(cell, "is").append_child("t");
    // xml:space="preserve" keeps leading and trailing spaces of the text.
    content.append_attribute("xml:space").set_value("preserve");
    content.text().set(EncodeSheetText(text).c_str());
    return true;
}

bool Worksheet::SetNumber(int row, int column, double value) {
    if (!Writable(row, column)) return false;
    if (PlainCell* plain = PlainCellForWriting(row, column)) {
        const bool finite = std::isfinite(value);
        // Infinity or NaN is stored as the error #NUM!, so the cell never holds a value that is
        // not a number.
        plain->type = finite ? PlainCell::Type::Number : PlainCell::Type::Error;
        plain->value = finite ? FormatSheetNumber(value) : "#NUM!";
        plain->formula.clear();
        return true;
    }
    pugi::xml_node cell = CellForWriting(row, column);
    ResetCell(cell);
    if (!std::isfinite(value)) {
        cell.append_attribute("t").set_value("e");
        AddValueChild(cell, "v").text().set("#NUM!");
        return true;
    }
    AddValueChild(cell, "v").text().set(FormatSheetNumber(value).c_str());
    return true;
}

bool Worksheet::SetFormula(int row, int column, std::string_view formula, double value) {
    // SetNumber checks the cell, creates it and stores the value; the formula is added to that
    // same cell after.
    if (!SetNumber(row, column, value)) return false;
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    if (rows_.count(row) == 0) {
        // With no indexed row, SetNumber put the value in a plain cell, which FindPlainCell now
        // finds.
        FindPlainCell(row, column)->formula = formula;
        return true;
    }
    pugi::xml_node cell = FindCell(row, column);
    pugi::xml_node text = cell.child("v");
    // <f> goes before <v>, as the schema orders them; the #NUM! case also has a <v> to stand
    // before.
    cell.insert_child_before("f", text).text().set(std::string(formula).c_str());
    return true;
}

bool Worksheet::SetFormulaWithText(int row, int column, std::string_view formula,
                                   std::string_view value) {
    if (!Writable(row, column)) return false;
    // "=A1+1" and "A1+1" store the same formula.
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    if (PlainCell* plain = PlainCellForWriting(row, column)) {
        plain->type = PlainCell::Type::FormulaText;
        plain->value = EncodeSheetText(value);
        plain->formula = formula;
        return true;
    }
    pugi::xml_node cell = CellForWriting(row, column);
    ResetCell(cell);
    // t="str" marks the stored result as a formula's text result; an empty value gives an empty
    // <v>.
    cell.append_attribute("t").set_value("str");
    AddValueChild(cell, "f").text().set(std::string(formula).c_str());
    AddValueChild(cell, "v").text().set(EncodeSheetText(value).c_str());
    return true;
}

bool Worksheet::Clear(int row, int column) {
    if (!Writable(row, column)) return false;
    // Clearing a cell that does not exist changes nothing but still returns true; modified_ is
    // only set when a cell was found.
    if (PlainCell* cell = FindPlainCell(row, column)) {
        cell->type = PlainCell::Type::Blank;  // the cell and its style stay
        cell->value.clear();
        cell->formula.clear();
        modified_ = true;
    } else if (pugi::xml_node cell = FindCell(row, column)) {
        ResetCell(cell);
        modified_ = true;
    }
    return true;
}

CellValue Worksheet::Get(int row, int column) const {
    CellValue value;
    // Plain cells are checked first; a row is only ever in one of the two stores.
    if (const PlainCell* plain = FindPlainCell(row, column)) {
        value.formula = plain->formula;
        switch (plain->type) {
            case PlainCell::Type::Blank:
                break;
            case PlainCell::Type::Number:
                value.kind = CellKind::Number;
                // The stored text is the formatted number, so it is parsed back here.
                value.number = ParseSheetNumber(plain->value).value_or(0);
                break;
            case PlainCell::Type::Error:
                value.kind = CellKind::Error;
                value.text = plain->value;
                break;
            case PlainCell::Type::Text:
            // A formula's text result reads as text, with its formula in value.formula.
            case PlainCell::Type::FormulaText:
                value.kind = CellKind::Text;
                value.text = DecodeSheetText(plain->value);
                break;
        }
        return value;
    }
    pugi::xml_node cell = FindCell(row, column);
    if (!cell) return value;
    // A dependent of a shared formula has an empty <f>, so its formula reads as empty.
    value.formula = cell.child("f").child_value();
    std::string_view type = cell.attribute("t").value();
    pugi::xml_node stored = cell.child("v");
    std::string_view text = stored.child_value();
    // Inline strings have no <v>, so they are tested before the missing-<v> case.
    if (type == "inlineStr") {
        value.kind = CellKind::Text;
        value.text = StringItemText(cell.child("is"));
    } else if (!stored) {
        // no value: an empty cell, or a formula not yet computed
    } else if (type == "s") {
        // An index that does not parse, or that the table does not hold, reads as the error #REF!.
        std::optional<int> index = ParseWholeNumber(text);
        const std::string* shared =
            index && sharedStrings_ ? sharedStrings_->At(static_cast<size_t>(*index)) : nullptr;
        value.kind = shared ? CellKind::Text : CellKind::Error;
        value.text = shared ? *shared : "#REF!";
    } else if (type == "str" || type == "d") {
        value.kind = CellKind::Text;
        value.text = DecodeSheetText(text);
    } else if (type == "b") {
        value.kind = CellKind::Boolean;
        value.number = text == "1" || text == "true" ? 1 : 0;
    } else if (type == "e") {
        value.kind = CellKind::Error;
        value.text = text;
    } else if (std::optional<double> number = ParseSheetNumber(text)) {
        value.kind = CellKind::Number;
        value.number = *number;
    } else {
        value.kind = CellKind::Error;
        value.text = "#VALUE!";
    }
    return value;
}

std::optional<Worksheet::Range> Worksheet::UsedRange() const {
    // Starts from the released rows, which are gone from rows_ and plainRows_, so the range still
    // covers them.
    std::optional<Range> range = written_;
    auto take = [&range](int row, int first, int last) {
        if (!range) {
            range = Range{{row, first}, {row, last}};
            return;
        }
        range->first.row = std::min(range->first.row, row);
        range->last.row = std::max(range->last.row, row);
        range->first.column = std::min(range->first.column, first);
        range->last.column = std::max(range->last.column, last);
    };
    for (const auto& [row, entry] : rows_) {
        // Rows with no cells do not widen the range. Example: released rows 1 to 99 in columns 1
        // to 8 plus a plain row 120 with columns 2 to 10 give rows 1 to 120, columns 1 to 10.
        if (!entry.cells.empty())
            take(row, entry.cells.begin()->first, entry.cells.rbegin()->first);
    }
    for (const auto& [row, cells] : plainRows_) {
        if (!cells.empty()) take(row, cells.front().column, cells.back().column);
    }
    return range;
}

void Worksheet::Select(int row, int column) {
    if (!IsOnSheet(row, column)) return;
    // Only kept here; UpdateSelection writes it into the sheet view when Frame runs.
    selection_ = CellPosition{row, column};
    modified_ = true;
}

pugi::xml_node Worksheet::SheetView(bool create) {
    pugi::xml_node root = document_.document_element();
    pugi::xml_node view = root.child("sheetViews").child("sheetView");
    // Without `create` a missing view stays missing; a new one points at the first workbook view.
    if (view || !create) return view;
    view = WorksheetChild(root, "sheetViews").append_child("sheetView");
    view.append_attribute("workbookViewId").set_value("0");
    return view;
}

void Worksheet::SetTabSelected(bool selected) {
    pugi::xml_node view = SheetView(selected);
    // Deselecting never adds a view, and when the flag is already as wanted, modified_ is left as
    // it is, so the sheet is not rewritten for it.
    if (!view || IsTrue(view.attribute("tabSelected")) == selected) return;
    if (selected) {
        SetAttribute(view, "tabSelected", "1");
    } else {
        view.remove_attribute("tabSelected");
    }
    modified_ = true;
}

void Worksheet::UpdateDimension() {
    pugi::xml_node dimension = WorksheetChild(document_.document_element(), "dimension");
    std::optional<Range> range = UsedRange();
    // An empty sheet gets "A1", a single used cell gets no colon. Example: cells from A1 to H40
    // give "A1:H40".
    std::string reference = "A1";
    if (range) {
        reference = CellReference(range->first.row, range->first.column);
        if (range->first != range->last) {
            reference += ":" + CellReference(range->last.row, range->last.column);
        }
    }
    SetAttribute(dimension, "ref", reference.c_str());
}

void Worksheet::UpdateSelection() {
    if (!selection_) return;
    pugi::xml_node view = SheetView(true);
    // A sheet with frozen panes keeps one selection per pane; those are left as they are.
    if (view.child("pane")) return;
    while (pugi::xml_node old = view.child("selection")) view.remove_child(old);
    pugi::xml_node selection = ChildInSchemaOrder(view, "selection", kSheetViewOrder);
    std::string cell = CellReference(selection_->row, selection_->column);
    selection.append_attribute("activeCell").set_value(cell.c_str());
    selection.append_attribute("sqref").set_value(cell.c_str());
}

void Worksheet::NoteWritten(int number, int firstColumn, int lastColumn) {
    if (!written_) {
        written_ = Range{{number, firstColumn}, {number, lastColumn}};
        return;
    }
    // first.row stays the first row ever released.
    written_->last.row = number;  // rows are written in order
    written_->first.column = std::min(written_->first.column, firstColumn);
    written_->last.column = std::max(written_->last.column, lastColumn);
}

void Worksheet::WritePlainRow(std::string& out, int number, const PlainRow& row) const {
    // Sixteen characters hold any int in decimal.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
    const std::string_view rowNumber(digits, static_cast<size_t>(end - digits));
    out += "<row r=\"";
    out += rowNumber;
    out += "\">";
    for (const PlainCell& cell : row) {
        out += "<c r=\"";
        out += ColumnLetters(cell.column);
        out += rowNumber;
        out += '"';
        // Cells with no style get no s attribute.
        if (!cell.style.empty()) {
            out += " s=\"";
            AppendEscapedXml(out, cell.style, true);
            out += '"';
        }
        auto formula = [&] {
            if (cell.formula.empty()) return;
            out += "<f>";
            AppendEscapedXml(out, cell.formula, false);
            out += "</f>";
        };
        switch (cell.type) {
            case PlainCell::Type::Blank:
                // A blank cell is written self-closed; continue skips the closing </c> below.
                out += "/>";
                continue;
            case PlainCell::Type::Number:
                out += '>';
                formula();
                out += "<v>";
                // Numbers come from FormatSheetNumber and go in unescaped; error texts, texts,
                // formulas and styles are escaped.
                out += cell.value;
                out += "</v>";
                break;
            case PlainCell::Type::Error:
                out += " t=\"e\">";
                formula();
                out += "<v>";
                AppendEscapedXml(out, cell.value, false);
                out += "</v>";
                break;
            case PlainCell::Type::Text:
                out += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
                AppendEscapedXml(out, cell.value, false);
                out += "</t></is>";
                break;
            case PlainCell::Type::FormulaText:
                out += " t=\"str\">";
                formula();
                out += "<v>";
                AppendEscapedXml(out, cell.value, false);
                out += "</v>";
                break;
        }
        out += "</c>";
    }
    out += "</row>";
}

void Worksheet::WriteRows(std::string& out, int end, bool release) {
    // "spans" tells which columns a block of 16 rows uses; it is only a hint, and one that a
    // new cell can make wrong for its whole block, so it goes once cells were added, or
    // while a sheet written out in parts may yet get them.
    const bool dropSpans = cellsAdded_ || release;
    // A cursor over plainRows_ in row order; plain rows are written between the XML rows so the
    // output stays in row order. Example: XML rows 1 and 4 with plain rows 2 and 6 come out 1, 2,
    // 4, 6.
    auto plain = plainRows_.begin();
    auto writePlainBefore = [&](int limit) {
        // A plain row never has the number of an XML row, since PlainCellForWriting sends such
        // rows to the XML.
        while (plain != plainRows_.end() && plain->first < limit) {
            WritePlainRow(out, plain->first, plain->second);
            if (release) {
                if (!plain->second.empty())
                    NoteWritten(plain->first, plain->second.front().column,
                                plain->second.back().column);
                // The cache must not keep pointing at a row being erased.
                if (lastPlainRow_.second == &plain->second) lastPlainRow_ = {};
                plain = plainRows_.erase(plain);
            } else {
                ++plain;
            }
        }
    };
    for (pugi::xml_node child = sheetData_.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_element && std::string_view(child.name()) == "row") {
            const int number = child.attribute("r").as_int();
            // XML rows are in number order since BuildIndex, so the first row at or past end ends
            // the loop and the XML after it stays.
            if (number >= end) break;
            writePlainBefore(number);
            if (dropSpans) child.remove_attribute("spans");
            AppendXmlNode(out, child);
            // Released rows leave both the XML and the index; their columns go into written_ for
            // UsedRange.
            if (release) {
                if (auto entry = rows_.find(number); entry != rows_.end()) {
                    if (!entry->second.cells.empty())
                        NoteWritten(number, entry->second.cells.begin()->first,
                                    entry->second.cells.rbegin()->first);
                    rows_.erase(entry);
                }
                sheetData_.remove_child(child);
            }
        } else {
            // Children other than rows are copied as they stand and, on release, removed as well.
            AppendXmlNode(out, child);
            if (release) sheetData_.remove_child(child);
        }
        child = next;
    }
    // Plain rows after the last XML row, but below end, come last.
    writePlainBefore(end);
    // From here on Writable refuses rows before end.
    if (release) writtenBefore_ = std::max(writtenBefore_, end);
}

std::pair<std::string, std::string> Worksheet::Frame() {
    // Both change document_ itself; the dimension covers released rows through written_.
    UpdateDimension();
    UpdateSelection();
    // The part without its rows, with a mark where they go.
    pugi::xml_document frame;
    // The copy is emptied, not document_, so rows still held stay in the sheet.
    frame.reset(document_);
    pugi::xml_node data = frame.document_element().child("sheetData");
    while (pugi::xml_node child = data.first_child()) data.remove_child(child);
    // A processing instruction marks where the rows go; the serialized text is split at it.
    data.append_child(pugi::node_pi).set_name(kRowsMark.data());
    std::string xml = SerializeXmlPart(frame);
    const std::string mark = "<?" + std::string(kRowsMark) + "?>";
    size_t at = xml.find(mark);
    // The mark must appear exactly once; otherwise the error is kept and an empty head and tail
    // come back, which Save sees through WriteError.
    if (at == std::string::npos || xml.find(mark, at + 1) != std::string::npos) {
        writeError_ = "the sheet \"" + name_ + "\" cannot be written";
        return {};
    }
    return {xml.substr(0, at), xml.substr(at + mark.size())};
}

void Worksheet::WriteRowsBefore(int row) {
    // Rows before writtenBefore_ are out already; a row at or below it changes nothing.
    if (row <= writtenBefore_) return;
    // The stream is made on the first call, at the fast level, and stays owned by the sheet.
    if (!rowsOut_) rowsOut_ = std::make_unique<DeflateStream>(kFastDeflateLevel);
    // Once Compress has finished the stream, further calls write nothing.
    if (rowsOut_->Finished()) return;
    // rowsXml_ is reused as the buffer for each batch.
    rowsXml_.clear();
    WriteRows(rowsXml_, row, true);
    rowsOut_->Write(rowsXml_);
    // Only the first error, from a cell or from the stream, is kept.
    if (writeError_.empty() && !rowsOut_->Error().empty())
        writeError_ = "the sheet \"" + name_ + "\": " + rowsOut_->Error();
}

Worksheet::CompressedPart Worksheet::Compress() {
    CompressedPart part;
    DeflateStream* rows = nullptr;
    if (rowsOut_) {
        // A sheet that wrote rows out is finished now.
        WriteRowsBefore(kMaxSheetRow + 1);
        rowsOut_->Finish(false);
        // This stream stays owned by the sheet, not by the part.
        rows = rowsOut_.get();
    } else {
        std::string xml;
        // A sheet never streamed writes its rows without releasing them.
        WriteRows(xml, kMaxSheetRow + 1, false);
        part.owned.push_back(std::make_unique<DeflateStream>(kSmallDeflateLevel));
        rows = part.owned.back().get();
        rows->Write(xml);
        rows->Finish(false);
    }
    // Frame runs after the rows went out, so the dimension it computes already sees every released
    // row in written_.
    auto [before, after] = Frame();
    part.owned.push_back(std::make_unique<DeflateStream>(kSmallDeflateLevel, true));
    DeflateStream* head = part.owned.back().get();
    head->Write(before);
    head->Finish(false);
    part.owned.push_back(std::make_unique<DeflateStream>(kSmallDeflateLevel, true));
    DeflateStream* tail = part.owned.back().get();
    tail->Write(after);
    // The tail is the only piece finished with true; the pieces go head, rows, tail.
    tail->Finish(true);
    part.pieces = {head, rows, tail};
    return part;
}

std::string Worksheet::Serialize() {
    std::string rows;
    // Writes all rows still held without releasing them, so the sheet can still be edited; rows
    // already released by WriteRowsBefore are not in the result.
    WriteRows(rows, kMaxSheetRow + 1, false);
    auto [before, after] = Frame();
    return before + rows + after;
}

}  // namespace kovu3
