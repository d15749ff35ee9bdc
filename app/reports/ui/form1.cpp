/*
 * Window that writes a station-year water-level table (Form1) or level-discharge table (Form1b)
 * for one processed file. The constructor builds the controls and fills the period boxes from the
 * processed file. Start packs the inputs into a LevelTableRequest and runs MakeLevelTable or
 * MakeLevelDischargeTable through BackgroundRun, showing progress on a 0–1000 scale. Done restores
 * the controls, reports any error or hands the workbook to the launcher, emits tableWritten and
 * closes the window. While a run is active, Start, Leave and closing the window do nothing.
 */
#include "reports/ui/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "processing/processed_file_reader.h"
#include "reports/level_table.h"
#include "shell/ui/background_run.h"

namespace kovu3 {

TableWindow::TableWindow(Kind kind, const ProgramSettings& settings, std::string processedFile,
                         std::string ratingCurve, Launcher launcher, QWidget* parent)
    : MdiForm(parent),
      kind_(kind),
      settings_(settings),
      processedFile_(std::move(processedFile)),
      ratingCurve_(std::move(ratingCurve)),
      launcher_(std::move(launcher)) {
    const bool levelTable = kind == Kind::LevelTable;
    // Each kind gets its own objectName, and several captions below take a different text number
    // per kind.
    setObjectName(levelTable ? QStringLiteral("Form1") : QStringLiteral("Form1b"));
    const LanguageTexts& texts = settings.texts;
    setWindowTitle(Caption(texts, 16, "Anlık değerler"));

    periodPanel_ = new QGroupBox(Caption(texts, 20, "Başlangıç ve bitiş tarihleri"), this);
    periodPanel_->setObjectName(QStringLiteral("Frame1"));
    fromDateBox_ = new QLineEdit(periodPanel_);
    fromDateBox_->setObjectName(QStringLiteral("Text1"));
    toDateBox_ = new QLineEdit(periodPanel_);
    toDateBox_->setObjectName(QStringLiteral("Text2"));
    auto* dates = new QHBoxLayout(periodPanel_);
    dates->addWidget(fromDateBox_);
    dates->addWidget(toDateBox_);
    leaveOutReadingsCheck_ = new QCheckBox(
        Caption(texts, levelTable ? 17 : 21, "Anlık değerler tabloya dahil edilmeyecek."), this);
    leaveOutReadingsCheck_->setObjectName(QStringLiteral("Check1"));
    startButton_ = new QPushButton(Caption(texts, levelTable ? 14 : 18, "Tamam"), this);
    startButton_->setObjectName(QStringLiteral("Command1"));
    leaveButton_ = new QPushButton(Caption(texts, levelTable ? 15 : 19, "Çık"), this);
    leaveButton_->setObjectName(QStringLiteral("Command2"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar counts in thousandths; Start scales the worker's done/expected counts onto this
    // range.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->hide();
    status_ = new QLabel(
        QString::fromStdString(std::filesystem::path(processedFile_).filename().string()), this);
    status_->setObjectName(QStringLiteral("Label1"));
    status_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(periodPanel_);
    layout->addWidget(leaveOutReadingsCheck_);
    // Only the level-discharge window creates this box, so in Form1 ratingCurvePathBox_ stays
    // nullptr; Start touches it only after checking the kind.
    if (!levelTable) {
        // Which rating curve the discharges come from, chosen in the selection window.
        ratingCurvePathBox_ = new QLineEdit(Q(ratingCurve_), this);
        ratingCurvePathBox_->setObjectName(QStringLiteral("Text7"));
        ratingCurvePathBox_->setReadOnly(true);
        auto* rating = new QFormLayout;
        rating->addRow(Caption(texts, 51, "Anahtar eğrisi"), ratingCurvePathBox_);
        layout->addLayout(rating);
    }
    layout->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(startButton_);
    buttons->addWidget(leaveButton_);
    layout->addLayout(buttons);
    resize(Twips(5400), Twips(levelTable ? 2900 : 3400));
    run_ = new BackgroundRun(this);

    // The dates give the period of the readings sheet, so they are greyed out while the readings
    // are left out.
    connect(leaveOutReadingsCheck_, &QCheckBox::toggled, this, [this](bool checked) {
        fromDateBox_->setEnabled(!checked);
        toDateBox_->setEnabled(!checked);
    });
    connect(startButton_, &QPushButton::clicked, this, &TableWindow::Start);
    connect(leaveButton_, &QPushButton::clicked, this, &TableWindow::Leave);

    // The period offered is the whole water year of the processed file.
    std::string error;
    auto reader = ProcessedFileReader::Open(processedFile_, settings.calendar, error);
    // If the file cannot be opened, its error replaces the file name in the status line, Start
    // stays disabled and the date boxes stay empty.
    if (!reader) {
        status_->setText(Q(error));
        startButton_->setEnabled(false);
        return;
    }
    // The default period comes from the file's SuYili value and the program calendar.
    ReadingsPeriod period = DefaultReadingsPeriod(reader->Data().SuYili, settings.calendar);
    fromDateBox_->setText(Q(period.fromDate));
    toDateBox_->setText(Q(period.toDate));
}

TableWindow::~TableWindow() = default;

bool TableWindow::running() const {
    return run_->running();
}

void TableWindow::activated() {
    toDateBox_->setFocus();
    toDateBox_->selectAll();
}

void TableWindow::Start() {
    if (running()) return;
    // A level-discharge table cannot be made without a rating curve: the window beeps, fills the
    // path box with marks and focuses it instead of starting.
    if (kind_ == Kind::LevelDischargeTable && ratingCurve_.empty()) {
        Beep();
        ratingCurvePathBox_->setText(QStringLiteral("!!!!!!!!!"));
        ratingCurvePathBox_->setFocus();
        return;
    }
    LevelTableRequest request;
    request.processedFile = processedFile_;
    request.fromDate = Std(fromDateBox_->text().trimmed());
    request.toDate = Std(toDateBox_->text().trimmed());
    request.includeReadings = !leaveOutReadingsCheck_->isChecked();
    request.ratingCurve = ratingCurve_;
    // Both buttons stay disabled until Done re-enables them.
    startButton_->setEnabled(false);
    leaveButton_->setEnabled(false);
    progress_->setValue(0);
    progress_->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool levelTable = kind_ == Kind::LevelTable;
    // The worker gets its own copies of the request and of the settings, so it reads none of the
    // window's members while running.
    run_->start<ReportResult>(
        [request, levelTable,
         settings = settings_](const BackgroundRun::Progress& progress) mutable {
            // The worker's progress callback travels inside the request to the table maker.
            request.progress = progress;
            return levelTable ? MakeLevelTable(request, settings)
                              : MakeLevelDischargeTable(request, settings);
        },
        [this](ReportResult result) { Done(std::move(result)); },
        [this](uint64_t done, uint64_t expected) {
            // The count is clamped and the divisor kept at least 1: done 250 of 1000 gives 250,
            // done 1200 of 1000 gives 1000, and an expected count of 0 gives 0.
            progress_->setValue(static_cast<int>(std::min(done, expected) * 1000 /
                                                 std::max<uint64_t>(expected, 1)));
        });
}

void TableWindow::Done(ReportResult result) {
    // This undoes the wait cursor set in Start, so the two must stay paired for each run.
    QApplication::restoreOverrideCursor();
    progress_->hide();
    startButton_->setEnabled(true);
    leaveButton_->setEnabled(true);
    // On an error the window stays open with its inputs, so the table can be tried again.
    if (!result.error.empty()) {
        Beep();
        ShowMessage(this, Q(result.error));
        return;
    }
    QString problems;
    for (const std::string& problem : result.problems) problems += Q(problem) + QLatin1Char('\n');
    // A non-empty return from the launcher is its error message and is added to the list of
    // problems.
    if (QString error = launcher_(SpreadsheetCommand(settings_, result.path.string()));
        !error.isEmpty())
        problems += error;
    // The signal is sent even when launching failed, because the workbook has already been
    // written.
    emit tableWritten(Q(result.path.string()));
    // The message goes to the top-level window, or to none if this window has no parent, because
    // this window closes on the next line.
    if (!problems.isEmpty()) ShowMessage(parentWidget() ? window() : nullptr, problems.trimmed());
    CloseForm(this);
}

void TableWindow::Leave() {
    if (running()) return;
    CloseForm(this);
}

void TableWindow::closeEvent(QCloseEvent* event) {
    // Refusing to close during a run keeps this window alive for the Done and progress callbacks,
    // which capture this.
    if (running()) {
        event->ignore();
        return;
    }
    MdiForm::closeEvent(event);
}

// Every beep is also announced through the beeped signal.
void TableWindow::Beep() {
    QApplication::beep();
    emit beeped();
}

// The level table passes an empty rating curve.
Form1::Form1(const ProgramSettings& settings, std::string processedFile, Launcher launcher,
             QWidget* parent)
    : TableWindow(Kind::LevelTable, settings, std::move(processedFile), {}, std::move(launcher),
                  parent) {}

Form1b::Form1b(const ProgramSettings& settings, std::string processedFile, std::string ratingCurve,
               Launcher launcher, QWidget* parent)
    : TableWindow(Kind::LevelDischargeTable, settings, std::move(processedFile),
                  std::move(ratingCurve), std::move(launcher), parent) {}

}  // namespace kovu3
