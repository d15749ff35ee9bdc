/*
 * Flattens an .xlsx package to text with libzip and pugixml. The workbook part and its
 * relationships map each sheet's r:id to a part path, and the shared string table is read once
 * into a vector. Each sheet part's cells then print one line apiece with reference, style, kind,
 * value and formula. A missing or unreadable entry comes back as empty text, which pugixml does
 * not load as a document, and the result is an "unreadable" line.
 */
#include "support/workbook_cells.h"

#include <zip.h>

#include <charconv>
#include <cstdlib>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace kovu3::test {
namespace {

struct ZipCloser {
    // zip_discard closes the archive without writing anything back, which fits the read-only open.
    void operator()(zip_t* zip) const { zip_discard(zip); }
};

std::string Entry(zip_t* zip, const std::string& name) {
    zip_stat_t stat;
    if (zip_stat(zip, name.c_str(), 0, &stat) != 0) return {};
    zip_file_t* file = zip_fopen(zip, name.c_str(), 0);
    if (!file) return {};
    // Sized from the stat, then cut to what zip_fread actually returned, or to nothing on a read
    // error.
    std::string bytes(stat.size, '\0');
    zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    bytes.resize(read < 0 ? 0 : static_cast<size_t>(read));
    return bytes;
}

// The text of a string item: every <t> below it, phonetic runs left out.
std::string ItemText(const pugi::xml_node& item) {
    std::string text;
    for (pugi::xpath_node t : item.select_nodes(".//*[local-name()='t']")) {
        // local-name() matches <t> whatever namespace prefix the part uses; the parent check on
        // rPh, prefixed or not, drops phonetic runs.
        if (std::string_view(t.node().parent().name()).ends_with("rPh")) continue;
        text += t.node().text().get();
    }
    return text;
}

// Line ends inside a text would break the one-line-a-cell form.
std::string OneLine(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string ShortestNumber(const char* text) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // Text that strtod cannot read whole is kept as it stands, with a leading ?. to_chars without
    // a format gives the shortest form that reads back to the same double, so 12.0 and 12 both
    // print 12.
    if (end == text || *end != '\0') return std::string("?") + text;
    char buffer[40];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Package-relative path of a relationship target from the workbook part.
std::string PartPath(std::string target) {
    // A leading slash means the package root; anything else is taken from xl/, the workbook part's
    // folder, so worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml.
    if (target.starts_with("/")) return target.substr(1);
    return "xl/" + target;
}

}  // namespace

std::string WorkbookCells(const std::filesystem::path& xlsx) {
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(xlsx.c_str(), ZIP_RDONLY, &error));
    if (!zip) return "unreadable " + xlsx.string() + "\n";

    pugi::xml_document workbook, relations, strings;
    if (!workbook.load_string(Entry(zip.get(), "xl/workbook.xml").c_str()) ||
        !relations.load_string(Entry(zip.get(), "xl/_rels/workbook.xml.rels").c_str()))
        return "unreadable workbook part of " + xlsx.string() + "\n";
    std::map<std::string, std::string> targets;
    for (pugi::xml_node rel : relations.document_element().children())
        targets[rel.attribute("Id").value()] = rel.attribute("Target").value();
    std::vector<std::string> shared;
    // A package without a shared string table still reads; its s cells then print ? and the raw
    // index.
    if (strings.load_string(Entry(zip.get(), "xl/sharedStrings.xml").c_str()))
        for (pugi::xml_node item : strings.document_element().children("si"))
            shared.push_back(ItemText(item));

    pugi::xml_node root = workbook.document_element();
    std::string out = "full recalculation on load: ";
    pugi::xml_attribute full = root.child("calcPr").attribute("fullCalcOnLoad");
    out += (full && full.as_bool()) ? "yes\n" : "no\n";
    for (pugi::xml_node sheet : root.child("sheets").children("sheet")) {
        out += "sheet " + std::string(sheet.attribute("name").value()) + "\n";
        std::string id = sheet.attribute("r:id").value();
        pugi::xml_document part;
        if (!part.load_string(Entry(zip.get(), PartPath(targets[id])).c_str())) {
            out += "unreadable part " + targets[id] + "\n";
            continue;
        }
        for (pugi::xml_node row : part.document_element().child("sheetData").children("row")) {
            for (pugi::xml_node cell : row.children("c")) {
                std::string type = cell.attribute("t").value();
                pugi::xml_node value = cell.child("v");
                out += cell.attribute("r").value();
                // A cell with no s attribute is shown with style 0.
                out += " s" + std::string(cell.attribute("s") ? cell.attribute("s").value() : "0");
                if (type == "inlineStr") {
                    out += " t " + OneLine(ItemText(cell.child("is")));
                } else if (type == "s") {
                    // A missing or non-numeric index becomes ~0, which is never below
                    // shared.size(), so the cell prints ? and its raw text.
                    size_t index = value.text().as_ullong(~0ull);
                    out += " t " + OneLine(index < shared.size()
                                               ? shared[index]
                                               : "?" + std::string(value.text().get()));
                } else if (type == "str") {
                    out += " t " + OneLine(value.text().get());
                } else if (!value) {
                    out += " -";
                } else if (type == "b" || type == "e") {
                    // b and e print their one-letter kind and the stored text unchanged;
                    // everything else, with t="n" or no t at all, goes through ShortestNumber.
                    out += " " + type.substr(0, 1) + " " + value.text().get();
                } else {
                    out += " n " + ShortestNumber(value.text().get());
                }
                if (pugi::xml_node formula = cell.child("f"))
                    out += " =" + OneLine(formula.text().get());
                out += "\n";
            }
        }
    }
    return out;
}

}  // namespace kovu3::test
