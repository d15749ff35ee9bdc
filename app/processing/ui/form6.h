#pragma once
// The control form: the raw files the last run took (List2, followed by the monthly
// extremes) and the daily extremes (List5) of the processed file it wrote, and under them how
// complete that file is. Hiding it keeps the lists; the selection window shows it again.

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

#include "shell/program_settings.h"

namespace kovu3 {

class Form6 final : public QWidget {
    Q_OBJECT
  public:
    explicit Form6(const ProgramSettings& settings, QWidget* parent = nullptr);

    // New lists clear the completeness report: it belongs to the run that made them.
    void SetLists(const std::vector<std::string>& list2, const std::vector<std::string>& list5);
    void SetCompletenessReport(const QString& text);
    // Shows the form at the top left of the screen, in front.
    void ShowForm();

  private:
    // The controls; the names after them are their objectNames.
    QListWidget* monthlyExtremesList_;  // List2: the raw files taken, then the monthly extremes
    QListWidget* dailyExtremesList_;    // List5
    QPlainTextEdit* completeness_;      // Completeness, hidden while empty
    QPushButton* closeButton_;          // Command1
};

}  // namespace kovu3
