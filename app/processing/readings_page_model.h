#pragma once
// The readings page of the selection window without the window: the readings log of the
// last run, page by page, the line chosen, the corrections typed and not yet saved, and the
// walk the page belongs to (the data folder the run read its raw files from, and those files
// as it read them), so that a save writes only into the files that were walked.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "processing/raw_data_corrections.h"
#include "processing/readings_log.h"

namespace kovu3 {

class ReadingsPageModel final {
  public:
    explicit ReadingsPageModel(int pageSize) : pageSize_(pageSize < 1 ? 1 : pageSize) {}

    // Shows page 1 of the log of a run that walked `walk`; the header has a discharge column
    // when `withDischarge`. An error names the log; the page is empty then.
    [[nodiscard]] std::string Load(const std::filesystem::path& log, bool withDischarge,
                                   WalkedRawFiles walk);
    // Empties the page: no log, no corrections.
    void Clear();

    bool loaded() const { return log_ != nullptr; }
    bool withDischarge() const { return withDischarge_; }
    int page() const { return page_; }
    int pageCount() const { return log_ ? log_->PageCount(pageSize_) : 0; }
    bool canPage() const { return pageCount() > 1; }
    // The lines of the page as shown: the log's lines, edited ones with their marks.
    const std::vector<std::string>& lines() const { return lines_; }
    const WalkedRawFiles& walk() const { return walk_; }
    // Changes whenever the lines are replaced as a whole (another page or log, corrections
    // dropped); typing changes single lines without it.
    int generation() const { return generation_; }
    // Rows edited since the page was shown or saved.
    bool hasUnsavedCorrections() const { return !edited_.empty(); }

    // Paging: the page a move goes to, or 0 when there is none (the window beeps). Leaving
    // a page with unsaved corrections is asked first, by whoever calls ShowPage.
    int NextPageNumber() const;
    int PreviousPageNumber() const;
    void ShowPage(int page);

    // The line picked: its kind and the editable field as the value box shows it. A separator
    // hides the box.
    struct ChosenLine {
        LogLineKind kind = LogLineKind::Reading;
        std::string field;
        bool editable = false;
    };
    ChosenLine ChooseLine(int row);
    int chosenRow() const { return chosenRow_; }
    // The text typed for the chosen line (every key types the whole box anew). False while
    // the text does not yet make a line (an extreme's time or level is incomplete).
    bool Type(std::string_view typed);

    // Drops the corrections typed: the page shows the log's lines again.
    void DiscardCorrections();

    // Writes the page's corrections into the walked raw files; see SavePageCorrections.
    [[nodiscard]] PageCorrectionResult Save(const ProgramSettings& settings);

  private:
    int pageSize_;
    std::unique_ptr<ReadingsLog> log_;
    bool withDischarge_ = false;
    WalkedRawFiles walk_;
    int page_ = 0;
    std::vector<std::string> lines_;     // as shown, edited lines included
    std::vector<std::string> original_;  // as the log holds them
    std::set<int> edited_;
    int chosenRow_ = -1;
    int generation_ = 0;
    std::string picked_;  // the chosen line as it was picked; every key edits it afresh
    LogLineKind pickedKind_ = LogLineKind::Reading;
};

}  // namespace kovu3
