/*
 * The selection window's event side: the constructor wires each control to a SelectionWorkflow
 * call, and every call returns WorkflowEffects that go through Apply. Apply first redraws the
 * controls from the workflow's state, then carries out the effects in a fixed order: messages,
 * signals to other windows, runs, questions and closing. Questions open in boxes that do not
 * block; their answer comes back through flow_.Answer and is applied in turn. An event filter on
 * the lists makes the arrow and page keys choose a row as a click does, and it handles Delete and
 * Q.
 */
#include "processing/ui/form_sec.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>

#include "processing/ui/form6.h"
#include "processing/ui/readings_page.h"
#include "rawfile/ui/setup_panel_frame.h"
#include "shell/ui/background_run.h"
#include "shell/ui/folder_tree.h"

namespace kovu3 {
namespace {

// Shows the hourglass while the window scans the folder or decodes files.
class WaitCursor final {
  public:
    // The cursor is put back in the destructor, so it is restored on every way out of the scope; a
    // copy would restore it twice, hence the deleted copy members.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// These are the keys that move a list's current row; eventFilter reacts to them on their release.
bool IsNavigationKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

}  // namespace

// flow_ is built in the initializer list with ReadingsLogPath and RawCopyPath, which read
// settings_; this works because settings_ is declared before flow_. RawCopyPath gives an empty
// path while CurrentFolder is empty.
FormSec::FormSec(ProgramSettings& settings, const QString& title, Launcher launcher,
                 QWidget* parent)
    : MdiForm(parent),
      settings_(settings),
      launcher_(std::move(launcher)),
      flow_(settings, PurposeOfOperation(settings.SelectedOperation, settings.language()),
            {ReadingsLogPath(), RawCopyPath()}) {
    // Every control pointer used by the connections below is created here, so this call must come
    // first.
    BuildWindow(title);

    connect(folderTree_, &FolderTree::folderChosen, this, &FormSec::ChooseDataFolder);
    connect(stationList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseStation(stationList_->row(item)); });
    connect(yearList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseYear(yearList_->row(item)); });
    // A double click on a year does what the action button does.
    connect(yearList_, &QListWidget::itemDoubleClicked, this, &FormSec::Act);
    connect(rawFileList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseRawFile(rawFileList_->row(item)); });
    connect(rawFileList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { CheckRawFile(rawFileList_->row(item)); });
    connect(actionButton_, &QPushButton::clicked, this, &FormSec::Act);
    // Hiding the programmer panel yields no effects, so only the state is redrawn.
    connect(closeProgrammerPanelButton_, &QPushButton::clicked, this, [this] {
        flow_.HideProgrammerPanel();
        ShowState();
    });
    connect(restoreOriginalButton_, &QPushButton::clicked, this,
            [this] { Apply(flow_.TakeBackRawFile(RestoreScope::Original)); });
    connect(undoLastSaveButton_, &QPushButton::clicked, this,
            [this] { Apply(flow_.TakeBackRawFile(RestoreScope::LastSave)); });
    connect(ratingCurveButton_, &QPushButton::clicked, this,
            [this] { Apply(flow_.RequestRatingCurve()); });
    connect(resultsButton_, &QPushButton::clicked, this,
            [this] { Apply(flow_.ShowControlForm()); });
    connect(exitButton_, &QPushButton::clicked, this, [this] { Apply(flow_.Exit()); });
    connect(readingsPage_, &ReadingsPage::nextRequested, this, [this] { Apply(flow_.NextPage()); });
    connect(readingsPage_, &ReadingsPage::previousRequested, this,
            [this] { Apply(flow_.PreviousPage()); });
    connect(readingsPage_, &ReadingsPage::lineChosen, this, &FormSec::ChooseLine);
    connect(readingsPage_, &ReadingsPage::valueTyped, this, &FormSec::TypeValue);
    connect(readingsPage_, &ReadingsPage::saveRequested, this, [this] {
        // The cursor is restored before Apply, so the messages Apply opens do not show under the
        // hourglass.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const WorkflowEffects effects = flow_.SaveCorrections();
        QApplication::restoreOverrideCursor();
        Apply(effects);
    });
    connect(setupPanel_, &SetupPanelFrame::rawFileChanged, this,
            [this](const QString& file) { Apply(flow_.SetupSaved(Std(file))); });
    // The filter is installed only on these four widgets; eventFilter handles keys from no others.
    for (QWidget* watched :
         {static_cast<QWidget*>(stationList_), static_cast<QWidget*>(yearList_),
          static_cast<QWidget*>(rawFileList_), static_cast<QWidget*>(ratingCurvePathBox_)})
        watched->installEventFilter(this);

    // The load handler: the saved data folder and its stations.
    setupPanel_->rawDataButton()->setEnabled(false);
    // The result is declared outside the block, so the wait cursor ends before Apply shows
    // anything.
    WorkflowEffects loaded;
    {
        WaitCursor wait;
        loaded = flow_.Load();
    }
    // The tree shows whatever folder the settings hold once loading is done.
    folderTree_->setFolder(Q(settings_.DataDirectory));
    Apply(loaded);
}

FormSec::~FormSec() = default;

// The run state lives in BackgroundRun; the progress bars and closing depend on it.
bool FormSec::running() const {
    return run_->running();
}

// Runs each time the window becomes active. The save button and the corrected note are reset, and
// the main menus are turned off until closeEvent turns them on again.
void FormSec::activated() {
    setupPanel_->correctedNote()->hide();
    setupPanel_->disableSave();
    const WorkflowEffects effects = flow_.Activate();
    // cleanPath drops trailing separators and dot segments, so an equal folder written another way
    // does not reset the tree.
    if (QDir::cleanPath(Q(settings_.DataDirectory)) != folderTree_->folder())
        folderTree_->setFolder(Q(settings_.DataDirectory));
    // While a run goes on its bars keep their values; they are zeroed only when the window is
    // idle.
    if (!running()) {
        runProgress_->setValue(0);
        fileProgress_->setValue(0);
    }
    EnableMainMenus(false);
    Apply(effects);
    // Focus goes to the raw files when they can be used, otherwise to the folder tree.
    if (rawFileList_->isEnabled())
        rawFileList_->setFocus();
    else
        folderTree_->tree()->setFocus();
}

// ---- the operator's events ---------------------------------------------------------------

void FormSec::ChooseDataFolder(const QString& folder) {
    WorkflowEffects effects;
    {
        WaitCursor wait;
        effects = flow_.ChooseDataFolder(Std(folder));
    }
    // After the call the tree is brought to the folder the settings now hold, in case it differs
    // from the one that was clicked.
    if (QDir::cleanPath(Q(settings_.DataDirectory)) != folderTree_->folder())
        folderTree_->setFolder(Q(settings_.DataDirectory));
    Apply(effects);
}

void FormSec::ChooseStation(int row) {
    // Unlike the year and raw-file choices, the hourglass here also covers Apply.
    WaitCursor wait;
    Apply(flow_.ChooseStation(row));
}

void FormSec::ChooseYear(int row) {
    Apply(flow_.ChooseYear(row));
}

void FormSec::ChooseRawFile(int row) {
    Apply(flow_.ChooseRawFile(row));
}

void FormSec::CheckRawFile(int row) {
    Apply(flow_.DoubleClickRawFile(row));
}

void FormSec::Act() {
    Apply(flow_.PressAction());
}

void FormSec::ChooseLine(int row) {
    // Only the readings page is updated; no full ShowState runs for a chosen line.
    readingsPage_->ShowChosenLine(flow_.ChooseLine(row));
}

void FormSec::TypeValue(const QString& text) {
    // The row is read before the value is given, so the redrawn line is the one the value was
    // typed into. When TypeValue returns false, nothing is redrawn.
    const int row = flow_.page().chosenRow();
    if (!flow_.TypeValue(Std(text))) return;  // an extreme's time or level is not complete
    readingsPage_->ShowLine(row, flow_.page().lines()[static_cast<size_t>(row)]);
    readingsPage_->ShowSaveButton(flow_.page().hasUnsavedCorrections());
}

void FormSec::SetRatingCurve(const QString& path) {
    Apply(flow_.ChooseRatingCurve(Std(path)));
}

void FormSec::ShowExportResult(const QString& error, const QString& message) {
    // An error beeps and shows a plain message. Otherwise the message opens in a box that deletes
    // itself when closed.
    if (!error.isEmpty()) {
        Beep();
        ShowMessage(this, error);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Critical, QString(), message, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("message"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void FormSec::ShowCompletenessReport(const QString& text) {
    controlForm_->SetCompletenessReport(text);
}

void FormSec::PlotListPathChanged(const QString& processedFile) {
    flow_.SetPlotListPath(Std(processedFile));
}

void FormSec::PlotListDrawn(const QStringList& processedFiles) {
    std::vector<std::string> files;
    for (const QString& file : processedFiles) files.push_back(Std(file));
    flow_.SetPlotFiles(std::move(files));
}

void FormSec::PlotListClosed() {
    Apply(flow_.PlotListClosed());
}

// Handled keys return true, so the list does not see them; everything else goes on to MdiForm.
bool FormSec::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == yearList_ && key == Qt::Key_Delete) {
            Apply(flow_.DeleteYear(yearList_->currentRow()));
            return true;
        }
        if (watched == yearList_ && key == Qt::Key_Q) {
            Apply(flow_.ShowControlForm());
            return true;
        }
        if (watched == ratingCurvePathBox_ && key == Qt::Key_Delete) {
            Apply(flow_.DeleteRatingCurvePath());
            return true;
        }
    }
    // The Delete key on the raw-file list acts on its release, while on the year list and the
    // rating-curve box it acts on the press.
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == rawFileList_ && key == Qt::Key_Delete) {
            Apply(flow_.DeleteRawFile());
            return true;
        }
        // The keys choose what they move to, as a click does: what is highlighted is what
        // the action button acts on.
        if (IsNavigationKey(key) && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            // Auto-repeated releases are skipped, so holding a key chooses once, when the key is
            // let go. The comparison with the workflow's row avoids choosing a row that is already
            // chosen.
            if (watched == stationList_ && stationList_->currentRow() != flow_.stationRow())
                ChooseStation(stationList_->currentRow());
            else if (watched == yearList_ && yearList_->currentRow() != flow_.yearRow())
                ChooseYear(yearList_->currentRow());
            else if (watched == rawFileList_ && rawFileList_->currentRow() != flow_.rawFileRow())
                ChooseRawFile(rawFileList_->currentRow());
        }
    }
    return MdiForm::eventFilter(watched, event);
}

// MayClose fills effects in both cases. On a refusal the close is ignored and the effects, such as
// a question, are applied.
void FormSec::closeEvent(QCloseEvent* event) {
    WorkflowEffects effects;
    if (!flow_.MayClose(effects)) {
        // A run still writes into the data folder, or corrections are unsaved: asked first.
        event->ignore();
        Apply(effects);
        return;
    }
    // The menus come back before the closing signal, so the plot list and the main window see them
    // enabled.
    EnableMainMenus(true);
    emit closing();
    // The farewell message goes to the parent because this window is about to close.
    if (!effects.message.empty()) ShowMessage(parentWidget(), Q(effects.message));
    if (flow_.opensNextWindow()) RequestNextWindow();
    MdiForm::closeEvent(event);
}

// ---- effects -----------------------------------------------------------------------------

void FormSec::Apply(const WorkflowEffects& effects) {
    // The setup panel is cleared before ShowState, so the layout chosen there sees it empty.
    // ShowState runs before any message, so the controls already show the new state when a box
    // opens.
    if (effects.clearSetupPanel) setupPanel_->Clear();
    ShowState();
    if (effects.showRawFile) ShowRawFile(*effects.showRawFile);
    if (effects.beep) Beep();
    if (!effects.message.empty()) ShowMessage(this, Q(effects.message));
    if (!effects.readingsLogError.empty()) ShowMessage(this, Q(effects.readingsLogError));
    if (!effects.criticalMessage.empty()) {
        auto* box = new QMessageBox(QMessageBox::Critical, Q(settings_.texts.WordAttention),
                                    Q(effects.criticalMessage), QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("message"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    if (effects.plotListShown) emit plotListRequested();
    // The station and year rows go with the file name, so the plot list can tell which selection
    // the entry came from.
    if (effects.plotListEntry) {
        emit plotListEntryRequested(Q(effects.plotListEntry->processedFileName),
                                    effects.plotListEntry->stationRow,
                                    effects.plotListEntry->yearRow);
    }
    if (effects.flumoExport) emit flumoExportRequested(Q(*effects.flumoExport));
    if (effects.openRatingCurveChoice) emit ratingCurveRequested(Q(*effects.openRatingCurveChoice));
    if (effects.showControlForm) controlForm_->ShowForm();
    if (effects.completenessReport)
        emit completenessReportRequested(Q(*effects.completenessReport));
    if (effects.conversion) RunConversion(*effects.conversion);
    if (effects.singleFileCheck) RunSingleFileCheck(*effects.singleFileCheck);
    // Questions come after the runs have started. closeWindow comes last, so every effect above
    // reaches the window while it is still open.
    if (effects.question) Ask(*effects.question, effects.questionSubject);
    if (effects.closeReportWindow) emit reportWindowCloseRequested();
    if (effects.closeDeclined) emit closeDeclined();
    if (effects.closeWindow) CloseForm(this);
}

// The setup panel decodes and shows the raw file; what it returns goes to the workflow, whose own
// effects are applied after the hourglass ends.
void FormSec::ShowRawFile(const std::string& rawFile) {
    WorkflowEffects shown;
    {
        WaitCursor wait;
        shown = flow_.RawFileShown(setupPanel_->ShowRawFile(rawFile));
    }
    // The raw-data button is set here as well as in ShowState, because the decoding that decides
    // it has only just finished.
    setupPanel_->rawDataButton()->setEnabled(flow_.rawDataButtonEnabled());
    Apply(shown);
}

void FormSec::Ask(Question question, const std::string& subject) {
    // DiscardCorrections takes its text from language entry 120; the other questions choose
    // between a Turkish and an English text, with the subject put in for %1.
    const bool turkish = settings_.language() == Language::Turkish;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Question;
    switch (question) {
        case Question::DiscardCorrections:
            icon = QMessageBox::Critical;
            text = Caption(settings_.texts, 120,
                           "Ham data dosyasının bu sayfadaki bazı bölümlerinde değişiklikler "
                           "yaptınız. Ancak kaydetmeden bu sayfadan çıkmak üzeresiniz. "
                           "Kaydetmek istemediğinizden eminmisiniz ?");
            break;
        case Question::CloseAfterRun:
            text =
                turkish
                    ? QString::fromUtf8("Bir dönüştürme sürüyor. Bittiğinde pencere kapansın mı?")
                    : QStringLiteral(
                          "A conversion is running. Close the window as soon as it has "
                          "ended?");
            break;
        case Question::RestoreOriginal:
            text = turkish ? QString::fromUtf8(
                                 "%1 ham dosyası yedek/ klasöründeki orijinaline geri "
                                 "döndürülsün mü? Yapılan bütün düzeltmeler geri alınır.")
                                 .arg(Q(subject))
                           : QStringLiteral(
                                 "Bring the raw file %1 back to its original in yedek/? Every "
                                 "correction made to it is taken back.")
                                 .arg(Q(subject));
            break;
        case Question::UndoLastSave:
            text = turkish ? QString::fromUtf8("%1 ham dosyasının son düzeltmesi geri alınsın mı?")
                                 .arg(Q(subject))
                           : QStringLiteral("Take back the last correction of the raw file %1?")
                                 .arg(Q(subject));
            break;
        case Question::DeleteRawFile:
            text = turkish ? QString::fromUtf8(
                                 "%1 ham dosyası veri klasöründen alınıp yedek/silinen/ "
                                 "klasörüne taşınsın mı?")
                                 .arg(Q(subject))
                           : QStringLiteral(
                                 "Move the raw file %1 out of the data folder into "
                                 "yedek/silinen/?")
                                 .arg(Q(subject));
            break;
    }
    // Only the discard question has the program name as its title; the others use the language's
    // word for attention.
    const QString title = question == Question::DiscardCorrections
                              ? QStringLiteral("Kovu3")
                              : Q(settings_.texts.WordAttention);
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("message"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box](int) {
        // Closing the box any way other than Yes counts as No.
        const bool yes = box->clickedButton() == box->button(QMessageBox::Yes);
        // The top line of the raw-file list stays where it was after a deletion.
        const int top = rawFileList_->indexAt(QPoint(1, 1)).row();
        Apply(flow_.Answer(yes));
        if (top >= 0 && top < rawFileList_->count())
            rawFileList_->scrollToItem(rawFileList_->item(top), QAbstractItemView::PositionAtTop);
    });
    box->open();
}

// The setup panel gets this as its callback for the raw files now listed.
std::vector<std::string> FormSec::ListedRawFiles() const {
    return flow_.rawFiles();
}

void FormSec::Beep() {
    QApplication::beep();
    // The signal lets scripts and tests see a beep, which they cannot hear.
    emit beeped();
}

}  // namespace kovu3
