// The runs of the selection window on a worker thread: a station-year's conversion and the
// single-file check, with both progress bars (the run's bytes and the raw file being
// walked), and the request for the window that follows the selection when it closes.

#include <QApplication>
#include <algorithm>
#include <filesystem>

#include "processing/conversion.h"
#include "processing/ui/form6.h"
#include "processing/ui/form_sec.h"
#include "rawfile/ui/setup_panel_frame.h"
#include "shell/ui/background_run.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

}  // namespace

void FormSec::RunConversion(ConversionRequest request, std::function<void()> plotListDone) {
    SetRunning(true, true);
    fileStart_ = fileLength_ = 0;
    // The walk of each raw file is announced from the worker; the bar of the file follows.
    request.fileStarted = [this](uint64_t start, uint64_t length) {
        QMetaObject::invokeMethod(
            this,
            [this, start, length] {
                fileStart_ = start;
                fileLength_ = length;
            },
            Qt::QueuedConnection);
    };
    // The worker gets its own copy of the settings: the window may change its own meanwhile.
    run_->start<ConversionResult>(
        [request, settings = settings_](const BackgroundRun::Progress& progress) mutable {
            request.progress = progress;
            return ConvertStationYear(request, settings);
        },
        [this, plotListDone](ConversionResult result) {
            SetRunning(false, true);
            if (plotListDone) {
                // A conversion of the plot list: its problems are shown, the list goes on.
                Apply(flow_.PlotListConversionFinished(result));
                emit runFinished();
                plotListDone();
                return;
            }
            controlForm_->SetLists(result.List2, result.List5);
            Apply(flow_.ConversionFinished(result));
            emit runFinished();
        },
        [this](uint64_t done, uint64_t expected) { ShowProgress(done, expected); });
}

void FormSec::RunSingleFileCheck(const std::string& rawFile) {
    SetRunning(true, false);
    const std::string log = ReadingsLogPath();
    const std::string copy = RawCopyPath();
    run_->start<SingleFileCheckResult>(
        [rawFile, log, copy, settings = settings_](const BackgroundRun::Progress& progress) {
            return CheckSingleFile(rawFile, log, copy, settings, progress);
        },
        [this](SingleFileCheckResult result) {
            SetRunning(false, false);
            const WorkflowEffects effects = flow_.SingleFileCheckFinished(result);
            controlForm_->SetLists(flow_.controlMonths(), flow_.controlDays());
            Apply(effects);
            emit runFinished();
        },
        [this](uint64_t done, uint64_t expected) { ShowProgress(done, expected); });
}

void FormSec::ConvertForPlotList(const QString& processedFileName, std::function<void()> done) {
    WorkflowEffects effects = flow_.ConvertForPlotList(Std(processedFileName));
    std::optional<ConversionRequest> request = std::move(effects.plotListConversion);
    Apply(effects);
    if (request)
        RunConversion(std::move(*request), std::move(done));
    else
        done();
}

void FormSec::SetRunning(bool running, bool bothBars) {
    // Hidden before they empty: a bar that ends is not seen falling back to nothing.
    runProgress_->setVisible(running);
    fileProgress_->setVisible(running && bothBars);
    runProgress_->setValue(0);
    fileProgress_->setValue(0);
    if (running)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
    ShowState();
}

void FormSec::ShowProgress(uint64_t done, uint64_t expected) {
    runProgress_->setValue(
        static_cast<int>(std::min(done, expected) * 1000 / std::max<uint64_t>(expected, 1)));
    if (fileLength_ == 0) return;
    const uint64_t walked = done - std::min(done, fileStart_);
    fileProgress_->setValue(static_cast<int>(std::min(walked, fileLength_) * 1000 / fileLength_));
}

void FormSec::RequestNextWindow() {
    QStringList plotFiles;
    for (const std::string& file : flow_.plotFiles()) plotFiles << Q(file);
    emit nextWindowRequested(Q(settings_.TargetWindow), Q(flow_.processedFilePath()),
                             Q(flow_.ratingCurvePath()), plotFiles,
                             Q(setupPanel_->lastDecoding().setup.LoggerType));
}

std::string FormSec::ReadingsLogPath() const {
    return (fs::path(settings_.ProgramFolder) / "List3.sil").string();
}

std::string FormSec::RawCopyPath() const {
    if (settings_.CurrentFolder.empty()) return {};
    return (fs::path(settings_.CurrentFolder) / "Gecici.txt").string();
}

}  // namespace kovu3
