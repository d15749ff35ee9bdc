#pragma once
// One worksheet of a workbook: its XML kept as parsed, with an index of rows and cells so
// that setting or reading a cell never searches the sheet. Rows and cells stay in sheet
// order; a cell keeps its style when its value is set, and a new cell takes the style of
// its row or column as the spreadsheet gives it. Rows the sheet part did not hold (nearly
// all of a long sheet) are kept as plain cells, not as XML. A sheet filled row after row can
// write its finished rows out as it goes (WriteRowsBefore), so that it never lies in memory
// whole.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "reports/cell_reference.h"
#include "reports/cell_value.h"

namespace kovu3 {

class DeflateStream;
class SharedStrings;

class Worksheet final {
  public:
    struct Loaded {
        std::unique_ptr<Worksheet> sheet;
        std::string error;  // what is wrong with the sheet part when `sheet` is empty
    };
    // `sharedStrings` may be null; it must outlive the sheet.
    [[nodiscard]] static Loaded Parse(std::string name, std::string partName,
                                      std::string_view bytes, const SharedStrings* sharedStrings);

    ~Worksheet();
    Worksheet(const Worksheet&) = delete;
    Worksheet& operator=(const Worksheet&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& PartName() const { return partName_; }

    // Setters return false, and change nothing, for a position off the sheet or in a row
    // already written out.

    // Takes the entry as the spreadsheet takes a typed entry: a leading apostrophe makes
    // the rest a text; a number (blanks around it allowed, "." as decimal point) becomes a
    // number; an empty entry empties the cell; anything else is a text.
    [[nodiscard]] bool SetValue(int row, int column, std::string_view entry);
    [[nodiscard]] bool SetText(int row, int column, std::string_view text);
    // A number that is not finite is written as the error "#NUM!".
    [[nodiscard]] bool SetNumber(int row, int column, double value);
    // A formula (with or without the leading "=") together with the value it computes, so
    // that the value is there before the spreadsheet recalculates.
    [[nodiscard]] bool SetFormula(int row, int column, std::string_view formula, double value);
    [[nodiscard]] bool SetFormulaWithText(int row, int column, std::string_view formula,
                                          std::string_view value);
    // Empties the cell; its style stays.
    [[nodiscard]] bool Clear(int row, int column);

    // Empty in a row already written out.
    CellValue Get(int row, int column) const;

    struct Range {
        CellPosition first;
        CellPosition last;
    };
    // The rectangle of all cells present, styled blanks included; nullopt for an empty sheet.
    [[nodiscard]] std::optional<Range> UsedRange() const;

    // The cell the sheet shows selected when it is opened.
    void Select(int row, int column);
    // Whether the sheet's tab is selected (only the active sheet's should be).
    void SetTabSelected(bool selected);

    // True once anything was changed since the sheet was read.
    bool Modified() const { return modified_; }

    // The rows before `row` are finished: they are compressed into the sheet part at once
    // and leave memory. Their cells can no longer be set or read.
    void WriteRowsBefore(int row);
    // What went wrong with the rows written out: a cell set after its row was written, or
    // a temporary file that failed. Empty when nothing did.
    const std::string& WriteError() const { return writeError_; }

    // The sheet part, compressed, as deflate streams to be joined in order, with its
    // <dimension> and view brought up to date. A sheet that wrote rows out is finished by
    // this: all its rows are written out. Any other sheet stays as it is.
    struct CompressedPart {
        std::vector<std::unique_ptr<DeflateStream>> owned;
        std::vector<DeflateStream*> pieces;
    };
    [[nodiscard]] CompressedPart Compress();
    // The sheet part's bytes, for a sheet that wrote no rows out.
    std::string Serialize();

  private:
    struct RowEntry {
        pugi::xml_node node;
        std::map<int, pugi::xml_node> cells;  // column -> <c>
    };
    // A cell of a row the sheet part did not hold; its texts are as the XML holds them
    // (sheet-encoded, before the escaping of < & >).
    struct PlainCell {
        enum class Type : unsigned char { Blank, Number, Error, Text, FormulaText };
        int column = 0;
        Type type = Type::Blank;
        std::string style;
        std::string value;
        std::string formula;
    };
    using PlainRow = std::vector<PlainCell>;  // in column order
    struct ColumnStyle {
        int first = 0;
        int last = 0;
        std::string style;
    };

    Worksheet();
    [[nodiscard]] std::string BuildIndex();
    pugi::xml_node FindCell(int row, int column) const;
    const PlainCell* FindPlainCell(int row, int column) const;
    PlainCell* FindPlainCell(int row, int column) {
        return const_cast<PlainCell*>(std::as_const(*this).FindPlainCell(row, column));
    }
    // False for a position off the sheet or in a row written out (which is remembered).
    bool Writable(int row, int column);
    // The cell to set in a row the sheet part did not hold; nullptr for a row it held.
    PlainCell* PlainCellForWriting(int row, int column);
    pugi::xml_node CellForWriting(int row, int column);
    std::string NewCellStyle(const RowEntry* row, int column) const;
    void ResetCell(pugi::xml_node cell);
    void DetachSharedFormula(pugi::xml_node master);
    pugi::xml_node AddValueChild(pugi::xml_node cell, const char* name);
    pugi::xml_node SheetView(bool create);
    void UpdateDimension();
    void UpdateSelection();
    // The rows before `end` as XML, appended to `out`, in sheet order. With `release` they
    // leave the sheet.
    void WriteRows(std::string& out, int end, bool release);
    void WritePlainRow(std::string& out, int number, const PlainRow& row) const;
    void NoteWritten(int number, int firstColumn, int lastColumn);
    // The part's XML before its first row and after its last one.
    [[nodiscard]] std::pair<std::string, std::string> Frame();

    std::string name_;
    std::string partName_;
    const SharedStrings* sharedStrings_ = nullptr;
    pugi::xml_document document_;
    pugi::xml_node sheetData_;
    std::map<int, RowEntry> rows_;
    std::map<int, PlainRow> plainRows_;
    std::pair<int, PlainRow*> lastPlainRow_{0, nullptr};
    std::vector<ColumnStyle> columnStyles_;
    std::optional<CellPosition> selection_;
    bool modified_ = false;
    bool cellsAdded_ = false;
    // Rows written out: those before `writtenBefore_`, spanning `written_`.
    int writtenBefore_ = 1;
    std::optional<Range> written_;
    std::unique_ptr<DeflateStream> rowsOut_;
    std::string rowsXml_;  // the rows being written out, before compression
    std::string writeError_;
};

}  // namespace kovu3
