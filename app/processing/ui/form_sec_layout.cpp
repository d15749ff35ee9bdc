// The selection window's controls and how the workflow's state shows on them, in its three
// layouts: collapsed (the selection lists alone), a raw file's (its setup panel and the
// readings page beside them) and the readings layout after a conversion (the readings page
// alone beside them).

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "processing/ui/form6.h"
#include "processing/ui/form_sec.h"
#include "processing/ui/readings_page.h"
#include "rawfile/ui/setup_panel_frame.h"
#include "shell/ui/background_run.h"
#include "shell/ui/folder_tree.h"

namespace kovu3 {
namespace {

// The left column has a fixed width, so the selection lists keep their size when the panels beside
// them are shown or hidden.
constexpr int kLeftColumnWidth = Twips(4700);

// Every list allows one selected row and has a minimum height, so it never shrinks to nothing.
QListWidget* MakeList(const char* name, QWidget* parent, int height) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setMinimumHeight(height);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Counters are read-only, narrow and right-aligned; ShowLists writes the counts into them.
QLineEdit* MakeCounter(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setMaximumWidth(Twips(900));
    box->setAlignment(Qt::AlignRight);
    return box;
}

// The stretch pushes the count box to the right edge, under the list.
QHBoxLayout* CounterRow(QLabel* label, QLineEdit* box) {
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addStretch();
    row->addWidget(box);
    return row;
}

}  // namespace

// The window's controls are built here, in the order of the three columns: the selection lists,
// the setup and programmer panels, and the readings page. Each caption comes from the language
// texts by its entry number, with the design text given alongside.
void FormSec::BuildWindow(const QString& title) {
    setObjectName(QStringLiteral("FormSec"));
    setWindowTitle(title);
    const LanguageTexts& texts = settings_.texts;
    auto caption = [&texts](int entry, const char* design) {
        return Caption(texts, entry, design);
    };

    leftColumn_ = new QWidget(this);
    leftColumn_->setFixedWidth(kLeftColumnWidth);

    folderPanel_ = new QGroupBox(caption(60, "Sürücü ve Dizin"), leftColumn_);
    folderPanel_->setObjectName(QStringLiteral("Frame1"));
    folderTree_ = new FolderTree(QStringLiteral("Dir1"), folderPanel_);
    folderTree_->tree()->setMinimumHeight(Twips(1500));
    (new QVBoxLayout(folderPanel_))->addWidget(folderTree_);

    stationPanel_ = new QGroupBox(caption(61, "İstasyon"), leftColumn_);
    stationPanel_->setObjectName(QStringLiteral("Frame5"));
    // The stations come sorted from the workflow.
    stationList_ = MakeList("ListIst", stationPanel_, Twips(1200));
    stationCountLabel_ = new QLabel(caption(107, "İstasyon Sayısı"), stationPanel_);
    stationCountLabel_->setObjectName(QStringLiteral("Label1"));
    stationCountBox_ = MakeCounter("Text1", stationPanel_);
    auto* stations = new QVBoxLayout(stationPanel_);
    stations->addWidget(stationList_);
    stations->addLayout(CounterRow(stationCountLabel_, stationCountBox_));

    yearPanel_ = new QGroupBox(caption(84, "SU YILI"), leftColumn_);
    yearPanel_->setObjectName(QStringLiteral("Frame7"));
    yearList_ = MakeList("ListSuYili", yearPanel_, Twips(1200));
    processedFileLabel_ = new QLabel(yearPanel_);
    processedFileLabel_->setObjectName(QStringLiteral("Label7"));
    auto* years = new QVBoxLayout(yearPanel_);
    years->addWidget(yearList_);
    years->addWidget(processedFileLabel_);

    rawFilePanel_ = new QGroupBox(caption(85, "Ham dosyalar"), leftColumn_);
    rawFilePanel_->setObjectName(QStringLiteral("Frame8"));
    rawFileList_ = MakeList("ListOrjDos", rawFilePanel_, Twips(1500));
    rawFileCountLabel_ = new QLabel(caption(108, "Dosya Sayısı"), rawFilePanel_);
    rawFileCountLabel_->setObjectName(QStringLiteral("Label2"));
    rawFileCountBox_ = MakeCounter("Text2", rawFilePanel_);
    auto* rawFiles = new QVBoxLayout(rawFilePanel_);
    rawFiles->addWidget(rawFileList_);
    rawFiles->addLayout(CounterRow(rawFileCountLabel_, rawFileCountBox_));

    ratingCurveButton_ = new QPushButton(caption(51, "Anahtar eğrisi"), leftColumn_);
    ratingCurveButton_->setObjectName(QStringLiteral("Command2"));
    ratingCurvePathBox_ = new QLineEdit(leftColumn_);
    ratingCurvePathBox_->setObjectName(QStringLiteral("Text7"));
    ratingCurvePathBox_->setReadOnly(true);
    auto* rating = new QHBoxLayout;
    rating->addWidget(ratingCurveButton_);
    rating->addWidget(ratingCurvePathBox_, 1);

    // This caption is only a start; ShowState replaces it with ActionText.
    actionButton_ = new QPushButton(caption(49, "..."), leftColumn_);
    actionButton_->setObjectName(QStringLiteral("CmdTamam"));
    resultsButton_ = new QPushButton(caption(52, "Sonuçlar"), leftColumn_);
    resultsButton_->setObjectName(QStringLiteral("Command3"));
    exitButton_ = new QPushButton(caption(48, "Çıkış"), leftColumn_);
    exitButton_->setObjectName(QStringLiteral("CmdVazgec"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(actionButton_, 1);
    buttons->addWidget(resultsButton_);
    buttons->addWidget(exitButton_);

    runProgress_ = new QProgressBar(leftColumn_);
    runProgress_->setObjectName(QStringLiteral("ProgressBar1"));
    fileProgress_ = new QProgressBar(leftColumn_);
    fileProgress_->setObjectName(QStringLiteral("ProgressBar2"));
    // The range 0 to 1000 matches ShowProgress, which reports per mille. For example, 250 of 1000
    // bytes gives 250.
    for (QProgressBar* bar : {runProgress_, fileProgress_}) {
        bar->setRange(0, 1000);
        bar->setValue(0);
        bar->setMaximumHeight(Twips(240));
        bar->setTextVisible(false);
        // The buttons above stay where they are when a run shows its bars.
        QSizePolicy policy = bar->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        bar->setSizePolicy(policy);
    }
    runFileLabel_ = new QLabel(leftColumn_);
    runFileLabel_->setObjectName(QStringLiteral("Text_LdatAdi"));
    runFileLabel_->setWordWrap(true);
    // At least one line of height stays even while the label is empty, so the controls under it do
    // not jump when a file name appears.
    runFileLabel_->setMinimumHeight(runFileLabel_->fontMetrics().lineSpacing());
    importantProblemList_ = MakeList("ListOnemliHatalar", leftColumn_, Twips(600));
    importantProblemList_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    // Its room stays when it hides: the lists above never move under the operator's mouse
    // (the second click of a double click on a raw file lands on the file pressed first).
    QSizePolicy problemsPolicy = importantProblemList_->sizePolicy();
    problemsPolicy.setRetainSizeWhenHidden(true);
    importantProblemList_->setSizePolicy(problemsPolicy);
    importantProblemList_->hide();

    // The stretch factors 3, 2, 2 and 3 share spare height among the folder, station, year and
    // raw-file panels; the problem list takes a share of 1.
    auto* left = new QVBoxLayout(leftColumn_);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(Twips(60));
    left->addWidget(folderPanel_, 3);
    left->addWidget(stationPanel_, 2);
    left->addWidget(yearPanel_, 2);
    left->addWidget(rawFilePanel_, 3);
    left->addLayout(rating);
    left->addLayout(buttons);
    left->addWidget(runProgress_);
    left->addWidget(fileProgress_);
    left->addWidget(runFileLabel_);
    left->addWidget(importantProblemList_, 1);

    setupPanel_ = new SetupPanelFrame(
        settings_, launcher_, [this] { return ListedRawFiles(); }, this);
    setupPanel_->setFixedWidth(Twips(5200));

    programmerPanel_ = new QGroupBox(this);
    programmerPanel_->setObjectName(QStringLiteral("Frame3"));
    programmerProblemList_ = MakeList("Listhata", programmerPanel_, Twips(900));
    lastRecordList_ = MakeList("ListSonTarih", programmerPanel_, Twips(900));
    // This caption has only a Turkish text; the two take-back buttons below have Turkish and
    // English texts.
    closeProgrammerPanelButton_ =
        new QPushButton(QString::fromUtf8("Pencereyi Kapat"), programmerPanel_);
    closeProgrammerPanelButton_->setObjectName(QStringLiteral("Command1"));
    const bool turkish = settings_.language() == Language::Turkish;
    restoreOriginalButton_ = new QPushButton(
        turkish ? QString::fromUtf8("Orijinali geri yükle") : QStringLiteral("Restore original"),
        programmerPanel_);
    restoreOriginalButton_->setObjectName(QStringLiteral("CmdOrjinal"));
    undoLastSaveButton_ = new QPushButton(
        turkish ? QString::fromUtf8("Son düzeltmeyi geri al") : QStringLiteral("Undo last save"),
        programmerPanel_);
    undoLastSaveButton_->setObjectName(QStringLiteral("CmdGeriAl"));
    auto* takeBack = new QHBoxLayout;
    takeBack->addWidget(restoreOriginalButton_);
    takeBack->addWidget(undoLastSaveButton_);
    auto* programmer = new QVBoxLayout(programmerPanel_);
    programmer->addWidget(programmerProblemList_);
    programmer->addWidget(lastRecordList_);
    programmer->addLayout(takeBack);
    programmer->addWidget(closeProgrammerPanelButton_);
    // The same fixed width as the setup panel, so the middle column keeps its width whichever of
    // the two is shown.
    programmerPanel_->setFixedWidth(Twips(5200));

    auto* middle = new QVBoxLayout;
    middle->addWidget(setupPanel_, 1);
    middle->addWidget(programmerPanel_);

    readingsPage_ = new ReadingsPage(settings_, this);
    readingsPage_->setMinimumWidth(Twips(8400));

    // The columns are the left one, the middle one (setup and programmer panels) and the readings
    // page; only the readings page takes extra width.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Twips(90), Twips(90), Twips(90), Twips(90));
    layout->addWidget(leftColumn_);
    layout->addLayout(middle);
    layout->addWidget(readingsPage_, 1);

    controlForm_ = new Form6(settings_, this);
    // Both are children of this window, so Qt deletes them with it.
    run_ = new BackgroundRun(this);
}

namespace {

// The lists hold what the workflow lists; rebuilt only when that changed, so the operator's
// scrolling stays.
void SetEntries(QListWidget* list, const std::vector<std::string>& entries) {
    // The list is left alone when the count and every text match. For example, a list holding A, B
    // compared with the entries A, B is untouched; compared with A, C it is cleared and refilled,
    // and its scrolling is lost.
    bool same = list->count() == static_cast<int>(entries.size());
    for (int row = 0; same && row < list->count(); ++row)
        same = list->item(row)->text() == Q(entries[static_cast<size_t>(row)]);
    if (same) return;
    list->clear();
    for (const std::string& entry : entries) list->addItem(Q(entry));
}

// The blocker keeps this programmatic change from emitting the list's signals. A negative row
// clears both the selection and the current row; the row is set only when it differs.
void SetCurrentRow(QListWidget* list, int row) {
    const QSignalBlocker quiet(list);
    if (row < 0) {
        list->clearSelection();
        list->setCurrentRow(-1);
    } else if (list->currentRow() != row) {
        list->setCurrentRow(row);
    }
}

// When a language text is empty, word() falls back to the design text. None falls through to entry
// 49, the same caption the button was built with.
QString ActionText(ActionCaption caption, const LanguageTexts& texts) {
    auto word = [](const std::string& text, const char* design) {
        return Q(text.empty() ? std::string(design) : text);
    };
    switch (caption) {
        case ActionCaption::None:
            break;
        case ActionCaption::Convert:
            return word(texts.WordConvert, "Donustur");
        case ActionCaption::DataControl:
            return word(texts.WordDataControl, "Data Kontrol");
        case ActionCaption::Start:
            return Caption(texts, 106, "Başla");
        case ActionCaption::Add:
            return word(texts.WordAdd, "Ekle");
    }
    return Caption(texts, 49, "...");
}

}  // namespace

// Every control is set from the workflow, after each event, through Apply. ShowLayout runs last
// because fitting the window depends on the texts set above it.
void FormSec::ShowState() {
    ShowLists();
    const LanguageTexts& texts = settings_.texts;
    actionButton_->setText(ActionText(flow_.actionCaption(), texts));
    actionButton_->setEnabled(flow_.actionEnabled());
    exitButton_->setEnabled(flow_.exitEnabled());
    folderPanel_->setEnabled(flow_.listsEnabled());
    stationPanel_->setEnabled(flow_.listsEnabled());
    yearPanel_->setEnabled(flow_.listsEnabled());
    rawFilePanel_->setEnabled(flow_.rawFileListEnabled());
    ratingCurveButton_->setVisible(flow_.ratingButtonVisible());
    ratingCurveButton_->setEnabled(flow_.ratingButtonEnabled());
    ratingCurvePathBox_->setText(Q(flow_.ratingCurvePath()));
    ratingCurvePathBox_->setVisible(flow_.ratingPathVisible());
    ratingCurvePathBox_->setEnabled(flow_.ratingPathEnabled());
    setupPanel_->setEnabled(flow_.setupPanelEnabled());
    restoreOriginalButton_->setEnabled(flow_.takeBackEnabled());
    undoLastSaveButton_->setEnabled(flow_.takeBackEnabled());
    setupPanel_->rawDataButton()->setVisible(flow_.rawDataButtonVisible());
    setupPanel_->rawDataButton()->setEnabled(flow_.rawDataButtonEnabled());
    SetEntries(programmerProblemList_, flow_.programmerProblems());
    SetEntries(lastRecordList_, flow_.lastRecords());
    lastRecordList_->setVisible(flow_.lastRecordListVisible());
    SetEntries(importantProblemList_, flow_.problems());
    importantProblemList_->setVisible(flow_.problemsVisible());
    runFileLabel_->setText(Q(flow_.runFileLabel()));
    readingsPage_->Show(flow_.page(), flow_.pageControlsVisible(), flow_.pageHeaderVisible());
    readingsPage_->setEnabled(flow_.pageEnabled());
    // Usable lists in the window colour, the others in the button face.
    auto paint = [](QListWidget* list, bool usable) {
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base,
                         QApplication::palette().color(usable ? QPalette::Base : QPalette::Button));
        list->setPalette(palette);
    };
    paint(rawFileList_, flow_.rawFileListUsable());
    // The year list always has the window colour.
    paint(yearList_, true);
    ShowLayout();
}

// Entries are filled before the rows are chosen, so the chosen row already exists in each list.
// The counts are read back from the lists, so they match what the lists show.
void FormSec::ShowLists() {
    SetEntries(stationList_, flow_.stations());
    SetEntries(yearList_, flow_.yearTexts());
    SetEntries(rawFileList_, flow_.rawFiles());
    SetCurrentRow(stationList_, flow_.stationRow());
    SetCurrentRow(yearList_, flow_.yearRow());
    SetCurrentRow(rawFileList_, flow_.rawFileRow());
    stationCountBox_->setText(QString::number(stationList_->count()));
    rawFileCountBox_->setText(QString::number(rawFileList_->count()));
    const QString station = Caption(settings_.texts, 61, "İstasyon");
    // With no station title, the panel shows only its caption; otherwise the title follows the
    // caption after a colon.
    stationPanel_->setTitle(flow_.stationTitle().empty()
                                ? station
                                : station + QStringLiteral(": ") + Q(flow_.stationTitle()));
    processedFileLabel_->setText(Q(flow_.processedFileLabel()));
}

// Collapsed shows neither the setup panel nor the readings page; RawFile shows both; the readings
// layout shows the page alone.
void FormSec::ShowLayout() {
    const WindowLayout shown = flow_.layout();
    const bool setup = shown == WindowLayout::RawFile;
    const bool readings = shown != WindowLayout::Collapsed;
    // The test is made before the visibility changes, with isVisibleTo(this) so it also holds
    // while the window itself is hidden.
    const bool changed = setupPanel_->isVisibleTo(this) != setup ||
                         readingsPage_->isVisibleTo(this) != readings ||
                         programmerPanel_->isVisibleTo(this) != flow_.programmerPanelVisible();
    setupPanel_->setVisible(setup);
    programmerPanel_->setVisible(flow_.programmerPanelVisible());
    readingsPage_->setVisible(readings);
    // Texts shown meanwhile may need more room than the window has: it grows, its
    // controls never lie over each other.
    layout()->activate();
    // Without activate, minimumSizeHint would still reflect the visibility from before these
    // changes.
    if (changed || minimumSizeHint().height() > height()) FitWindow();
}

// The width becomes exactly the minimum the visible panels need. The height is the largest of the
// current height, the minimum and Twips(8400).
void FormSec::FitWindow() {
    // The width follows the panels shown; the height stays what the operator made it.
    layout()->activate();
    const QSize least = minimumSizeHint();
    const QSize wanted(least.width(), std::max({height(), least.height(), Twips(8400)}));
    // Inside an MDI frame, the frame is resized by the size of its border and title added to the
    // wanted size. For example, a 1000 by 700 frame around a 980 by 670 window adds 20 by 30.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->resize(wanted + (frame->size() - size()));
    else
        resize(wanted);
}

// Only works when this window sits inside another top-level window; standing alone there are no
// menus, so nothing happens. A menu that is missing by name is skipped, and disabling its
// menuAction greys its title.
void FormSec::EnableMainMenus(bool enabled) {
    QWidget* main = window();
    if (main == this) return;
    for (const char* name : {"Mnu1", "Mnu2", "Mnu3", "Mnu4"})
        if (auto* menu = main->findChild<QMenu*>(QString::fromLatin1(name)))
            menu->menuAction()->setEnabled(enabled);
}

}  // namespace kovu3
