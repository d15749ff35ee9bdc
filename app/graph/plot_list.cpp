/*
 * Keeps the plot list's entries and runs the draw sequence. Add, Remove and Clear change entries
 * only while no draw runs. StartDraw takes the names to hand over and the entries lacking a
 * processed file, and NextToConvert hands those out one at a time, ending the draw once none are
 * left. processedFilePath_ follows the last name added or drawn.
 */
#include "graph/plot_list.h"

#include <filesystem>

#include "shell/file_io.h"

namespace kovu3 {
namespace {

// Rows match on their first 800 characters, the row trimmed of blanks.
bool RowMatches(const std::string& row, const std::string& name) {
    // Only the stored row is trimmed; the new name is compared as given.
    return TrimBlanks(std::string_view(row).substr(0, 800)) ==
           std::string_view(name).substr(0, 800);
}

}  // namespace

PlotList::Added PlotList::Add(const std::string& fileName, int stationRow, int yearRow,
                              const std::string& dataFolder) {
    if (drawing_) return Added::Drawing;
    bool listed = false;
    // The duplicate check runs before the room check, so a duplicate is reported as AlreadyListed
    // even when the list is full.
    for (const Entry& entry : entries_) listed = listed || RowMatches(entry.fileName, fileName);
    if (!listed && static_cast<int>(entries_.size()) >= kMaxEntries) return Added::Full;
    // The path is also updated for a duplicate, before AlreadyListed returns.
    processedFilePath_ = dataFolder + fileName;
    if (listed) return Added::AlreadyListed;
    entries_.push_back({fileName, stationRow, yearRow});
    return Added::Yes;
}

void PlotList::Remove(int row) {
    if (drawing_ || row < 0 || row >= static_cast<int>(entries_.size())) return;
    entries_.erase(entries_.begin() + row);
}

void PlotList::Clear() {
    if (drawing_) return;
    entries_.clear();
    processedFilePath_.clear();
}

std::vector<std::string> PlotList::Draw(const std::string& dataFolder) {
    std::vector<std::string> files;
    for (const Entry& entry : entries_) {
        files.push_back(entry.fileName);
        // After the loop, the path is that of the last listed entry.
        processedFilePath_ = dataFolder + entry.fileName;
    }
    // Once a non-empty draw has happened, Close keeps the path.
    drawn_ = !files.empty();
    return files;
}

std::vector<PlotList::Entry> PlotList::MissingEntries(const std::string& dataFolder) const {
    std::vector<Entry> missing;
    std::error_code ec;
    for (const Entry& entry : entries_)
        if (entry.fileName.empty() ||
            !std::filesystem::exists(std::filesystem::path(dataFolder + entry.fileName), ec))
            missing.push_back(entry);
    return missing;
}

bool PlotList::StartDraw(const std::string& dataFolder) {
    if (drawing_ || entries_.empty()) return false;
    toConvert_ = MissingEntries(dataFolder);
    plotFiles_ = Draw(dataFolder);
    drawing_ = true;
    return true;
}

std::optional<PlotList::Entry> PlotList::NextToConvert() {
    if (!drawing_) return std::nullopt;
    if (toConvert_.empty()) {
        // The draw ends only on the call after the last entry is handed out, and until then
        // drawing_ blocks every change.
        drawing_ = false;
        return std::nullopt;
    }
    Entry next = toConvert_.front();
    // Entries are handed out in list order.
    toConvert_.erase(toConvert_.begin());
    return next;
}

void PlotList::Close() {
    if (!drawn_) processedFilePath_.clear();
}

}  // namespace kovu3
