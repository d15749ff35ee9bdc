#pragma once
// The readings panel Frame4 of the selection window: the page of the readings log the
// workflow holds, in a fixed-pitch font. A line picked shows its editable field in Text5 (the
// level of a reading; time and level of a logged maximum in red or minimum in blue);
// typing there marks the line "#Degisti" and CmdDatDuzelt saves the page's corrections. The
// panel only shows; its buttons and keys go to the selection window as signals.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "processing/readings_page_model.h"
#include "shell/program_settings.h"

namespace kovu3 {

class ReadingsPage final : public QGroupBox {
    Q_OBJECT
  public:
    explicit ReadingsPage(const ProgramSettings& settings, QWidget* parent = nullptr);

    // Shows the page of the workflow: its lines (rebuilt when another page or log is shown),
    // the indicator, the paging buttons, the header with or without its discharge column,
    // the save button.
    void Show(const ReadingsPageModel& page, bool controlsVisible, bool headerVisible);
    // The value box for the line chosen: its field in the colour of its kind, or hidden.
    void ShowChosenLine(const ReadingsPageModel::ChosenLine& line);
    void ShowLine(int row, const std::string& text);  // an edited line
    void ShowSaveButton(bool unsaved);

  signals:
    void previousRequested();              // Command9
    void nextRequested();                  // Command10
    void lineChosen(int row);              // List9
    void valueTyped(const QString& text);  // Text5, after every key
    void saveRequested();                  // CmdDatDuzelt

  private:
    const ProgramSettings& settings_;
    // The controls; the names after them are their objectNames.
    QLabel* headerLabel_;                 // Label19
    QListWidget* lineList_;               // List9
    QWidget* pageControls_;               // Frame6
    QPushButton* previousPageButton_;     // Command9
    QLineEdit* pageIndicatorBox_;         // Text12
    QPushButton* nextPageButton_;         // Command10
    QLineEdit* valueBox_;                 // Text5: the chosen line's editable field
    QPushButton* saveCorrectionsButton_;  // CmdDatDuzelt
    // What the list shows, so that it is rebuilt only for another page.
    const ReadingsPageModel* shownModel_ = nullptr;
    int shownGeneration_ = -1;
};

}  // namespace kovu3
