#pragma once
// The plot list's rules without its window: the station-years the graph window draws
// together, each with the positions its station and year had in the selection window's
// lists. A station-year is listed once; the graph has colours for four. Drawing converts
// the station-years that have no processed file yet, one after the other, then hands the
// list over; while it does, the list takes no change. Closing without a draw opens no
// graph.

#include <optional>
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
    enum class Added { Yes, AlreadyListed, Full, Drawing };

    // Adds a station-year. An entry already listed (its first 800 characters, trimmed) is
    // refused with a beep, a fifth with a message, any while the list is drawn silently.
    // The path of the processed file in the data folder is kept as ProcessedFilePath unless
    // the entry is refused for room or drawing.
    Added Add(const std::string& fileName, int stationRow, int yearRow,
              const std::string& dataFolder);
    void Remove(int row);
    void Clear();

    const std::vector<Entry>& entries() const { return entries_; }
    // Clear and Draw, and the rows: usable with entries listed and no draw going on.
    bool buttonsEnabled() const { return !entries_.empty() && !drawing_; }
    bool rowsEnabled() const { return !drawing_; }
    // Data folder + the name added or drawn last; empty after clearing or closing undrawn.
    const std::string& processedFilePath() const { return processedFilePath_; }

    // Drawing: the listed names in order (PlotFiles), and the entries whose processed file
    // does not exist yet, to convert first.
    std::vector<std::string> Draw(const std::string& dataFolder);
    std::vector<Entry> MissingEntries(const std::string& dataFolder) const;
    bool drawn() const { return drawn_; }

    // Draw (Command2) as a sequence: StartDraw takes the names to hand over and the entries
    // to convert first (false, and nothing starts, with no entry or a draw going on); each
    // NextToConvert gives the next entry to convert, nullopt once all are done, when the
    // draw is over and plotFiles() are handed to the graph window.
    bool StartDraw(const std::string& dataFolder);
    std::optional<Entry> NextToConvert();
    bool drawing() const { return drawing_; }
    const std::vector<std::string>& plotFiles() const { return plotFiles_; }
    // The list closes; without a draw, no graph opens.
    void Close();

  private:
    std::vector<Entry> entries_;
    std::string processedFilePath_;
    bool drawn_ = false;
    bool drawing_ = false;
    std::vector<Entry> toConvert_;
    std::vector<std::string> plotFiles_;
};

}  // namespace kovu3
