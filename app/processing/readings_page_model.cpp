#include "processing/readings_page_model.h"

#include <algorithm>

#include "shell/file_io.h"

namespace kovu3 {

std::string ReadingsPageModel::Load(const std::filesystem::path& log, bool withDischarge,
                                    WalkedRawFiles walk) {
    Clear();
    std::string error;
    log_ = ReadingsLog::Open(log, error);
    if (!log_) return error;
    withDischarge_ = withDischarge;
    walk_ = std::move(walk);
    ShowPage(1);
    return {};
}

void ReadingsPageModel::Clear() {
    ++generation_;
    log_.reset();
    walk_ = {};
    page_ = 0;
    lines_.clear();
    original_.clear();
    edited_.clear();
    chosenRow_ = -1;
}

int ReadingsPageModel::NextPageNumber() const {
    return log_ && page_ + 1 <= pageCount() ? page_ + 1 : 0;
}

int ReadingsPageModel::PreviousPageNumber() const {
    return log_ && page_ - 1 >= 1 ? page_ - 1 : 0;
}

void ReadingsPageModel::ShowPage(int page) {
    if (!log_) return;
    page_ = std::clamp(page, 1, pageCount());
    original_ = log_->Page(page_, pageSize_);
    lines_ = original_;
    edited_.clear();
    chosenRow_ = -1;
    ++generation_;
}

ReadingsPageModel::ChosenLine ReadingsPageModel::ChooseLine(int row) {
    ChosenLine chosen;
    if (row < 0 || row >= static_cast<int>(lines_.size())) {
        chosenRow_ = -1;
        return chosen;
    }
    chosenRow_ = row;
    picked_ = lines_[static_cast<size_t>(row)];
    pickedKind_ = chosen.kind = KindOfLogLine(picked_);
    chosen.editable = chosen.kind != LogLineKind::Separator;
    if (chosen.editable) chosen.field = EditableField(picked_, chosen.kind);
    return chosen;
}

bool ReadingsPageModel::Type(std::string_view typed) {
    if (chosenRow_ < 0 || chosenRow_ >= static_cast<int>(lines_.size())) return false;
    // Every key types the whole box again over the line as it was picked.
    std::optional<std::string> edited = EditLogLine(picked_, pickedKind_, typed);
    if (!edited) return false;  // an extreme's time or level is not complete yet
    lines_[static_cast<size_t>(chosenRow_)] = std::move(*edited);
    edited_.insert(chosenRow_);
    return true;
}

void ReadingsPageModel::DiscardCorrections() {
    lines_ = original_;
    edited_.clear();
    chosenRow_ = -1;
    ++generation_;
}

PageCorrectionResult ReadingsPageModel::Save(const ProgramSettings& settings) {
    // Only the lines typed since the page was shown or saved go out: a line saved before
    // keeps its mark on the page, but its raw file holds its value already.
    std::vector<std::string> typed(lines_.size());
    for (int row : edited_) typed[static_cast<size_t>(row)] = lines_[static_cast<size_t>(row)];
    PageCorrectionResult result = SavePageCorrections(typed, original_, walk_, settings);
    // What a raw file now holds is what the page shows: a later edit of the same line is
    // checked against the value saved, not the one the run read.
    for (auto row = edited_.begin(); row != edited_.end();) {
        const std::optional<LogLineSource> source =
            SourceOfLogLine(lines_[static_cast<size_t>(*row)]);
        const bool written =
            result.error.empty() ||
            (source && std::any_of(result.correctedFiles.begin(), result.correctedFiles.end(),
                                   [&source](const std::string& file) {
                                       return EqualsIgnoringCase(file, source->rawFile);
                                   }));
        if (!written) {
            ++row;
            continue;
        }
        original_[static_cast<size_t>(*row)] = lines_[static_cast<size_t>(*row)];
        row = edited_.erase(row);
    }
    return result;
}

}  // namespace kovu3
