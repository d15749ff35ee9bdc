#pragma once
// Every cell of a saved workbook as text, read straight from the .xlsx package (libzip and
// pugixml, not the program's own workbook layer), so that two workbooks can be compared
// cell for cell whatever way they were written.

#include <filesystem>
#include <string>

namespace kovu3::test {

// One line per cell, sheets in workbook order:
//   "sheet NAME", then "A1 s3 n 12.5", "B2 s0 t text", "C3 s4 n 12.5 =AVERAGE(C1:C2)"
// (reference, style, kind: n number, t text, b boolean, e error, - empty; then the value and
// any formula). Numbers are written in their shortest exact form, so "12" and "12.0" agree.
// The first line tells whether the workbook asks for a full recalculation on load. An
// unreadable package gives one line starting with "unreadable".
std::string WorkbookCells(const std::filesystem::path& xlsx);

}  // namespace kovu3::test
