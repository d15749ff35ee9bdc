#pragma once
// The plot list: the station-years the graph window draws together. The selection window
// adds to it in its graph purpose (its action button calls AddPlotEntry); "Çiz" makes sure
// every listed station-year has its processed file, converting those that have none, and
// hands the list over for the graph window.
//
// The hand-over, which the main window connects to the selection window:
//   - ProcessedFilePath() (signal processedFilePathChanged) is the path that decides
//     whether the graph window opens when the selection window closes;
//   - drawRequested(files) comes once the list is drawn, with PlotFiles(1..PlotFileCount):
//     the graph window opens on them when the selection window closes;
//   - closed() comes whenever the plot list closes (after a draw too): the selection
//     window closes as well. Closing without a draw empties ProcessedFilePath first, so no
//     graph opens.

#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "graph/plot_list.h"
#include "shell/program_settings.h"
#include "shell/ui/ui_support.h"

class QLabel;

namespace kovu3 {

class FrmGrLis final : public MdiForm {
    Q_OBJECT
  public:
    // The graph has colours for four stations.
    static constexpr int kMaxEntries = PlotList::kMaxEntries;

    // Converts one listed station-year that has no processed file yet and calls `done` once
    // the run has ended. The main window installs the selection window's run, on its worker
    // thread with its progress bars; the default converts here and now (ConvertPlotEntry)
    // and shows what went wrong.
    using ConversionRunner =
        std::function<void(const PlotList::Entry& entry, std::function<void()> done)>;

    explicit FrmGrLis(const ProgramSettings& settings, QWidget* parent = nullptr);
    ~FrmGrLis() override;

    void setConversionRunner(ConversionRunner runner) { runner_ = std::move(runner); }

    // Adds a station-year: `fileName` is the processed file name without folder (Label7 of
    // the selection window), the positions those of ListIst and ListSuYili (from 0). Sets
    // ProcessedFilePath. A name already listed is refused with a beep, a fifth entry with a
    // message; returns whether the entry was added.
    bool AddPlotEntry(const std::string& fileName, int stationPosition, int yearPosition);

    // The names handed to the graph window by the last draw (PlotFiles(1..PlotFileCount)).
    const std::vector<std::string>& PlotFiles() const { return list_.plotFiles(); }
    int PlotFileCount() const { return static_cast<int>(list_.plotFiles().size()); }
    // Data folder + the name added or drawn last; empty after clearing.
    const std::string& ProcessedFilePath() const { return list_.processedFilePath(); }

    // The buttons' work, as a click runs it.
    void Draw();              // Command2
    void Clear();             // Command1
    void RemoveRow(int row);  // double click on a row of List1

  signals:
    void beeped();
    void processedFilePathChanged(const QString& path);
    void drawRequested(const QStringList& plotFiles);
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowList();
    void AnnouncePath();
    void ConvertNext();
    void Beep();
    void AnnounceClosing();

    const ProgramSettings& settings_;
    // The controls; the names after them are their objectNames.
    QLabel* heading_;                // Label1
    QListWidget* entryList_;         // List1
    QListWidget* stationPositions_;  // List2: each row's position in ListIst
    QListWidget* yearPositions_;     // List3: each row's position in ListSuYili
    QPushButton* clearButton_;       // Command1
    QPushButton* drawButton_;        // Command2
    PlotList list_;
    ConversionRunner runner_;
    bool closedAnnounced_ = false;
};

}  // namespace kovu3
