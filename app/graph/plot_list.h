#pragma once
// The plot list's rules without its window: the station-years the graph window draws
// together, each with the positions its station and year had in the selection window's
// lists. A station-year is listed once; the graph has colours for four. Drawing converts
// the station-years that have no processed file yet, one after the other, then hands the
// list over. Closing without a draw opens no graph.

#include <string>
#include <vector>

namespace kovu3 {

class PlotList final {
  public:
    static constexpr int kMaxEntries = 4;

    struct Entry {
        std::string fileName;  // "S" + water year + station + ".txt", without folder
        int stationRow = -1;
        int yearRow = -1;
    };
    enum class Added { Yes, AlreadyListed, Full };

    // Adds a station-year. An entry already listed (its first 800 characters, trimmed) is
    // refused with a beep, a fifth with a message. The path of the processed file in the
    // data folder is kept as ProcessedFilePath unless the list is full.
    Added Add(const std::string& fileName, int stationRow, int yearRow,
              const std::string& dataFolder);
    void Remove(int row);
    void Clear();

    const std::vector<Entry>& entries() const { return entries_; }
    bool buttonsEnabled() const { return !entries_.empty(); }
    // Data folder + the name added or drawn last; empty after clearing or closing undrawn.
    const std::string& processedFilePath() const { return processedFilePath_; }

    // Drawing: the listed names in order (PlotFiles), and the entries whose processed file
    // does not exist yet, to convert first.
    std::vector<std::string> Draw(const std::string& dataFolder);
    std::vector<Entry> MissingEntries(const std::string& dataFolder) const;
    bool drawn() const { return drawn_; }
    // The list closes; without a draw, no graph opens.
    void Close();

  private:
    std::vector<Entry> entries_;
    std::string processedFilePath_;
    bool drawn_ = false;
};

}  // namespace kovu3
