#include "processing/readings_page_model.h"

#include <algorithm>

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
    PageCorrectionResult result = SavePageCorrections(lines_, original_, walk_, settings);
    if (result.error.empty()) edited_.clear();
    return result;
}

}  // namespace kovu3
