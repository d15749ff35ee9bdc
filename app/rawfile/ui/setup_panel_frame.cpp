/*
 * Builds the setup-values group box: eighteen label and line-edit rows from kRows, a
 * corrected-data note, the save, print and dump buttons, and a version message laid over
 * everything. ShowRawFile decodes a file into decoded_, fills every box and paints red the ones
 * the presentation flags. SaveSetup writes the two editable boxes back through SaveSetupParameters
 * and then shows the file again. fileName_ gates saving and dumping: it is empty after
 * construction or Clear and set by ShowRawFile.
 */
#include "rawfile/ui/setup_panel_frame.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "rawfile/raw_problems.h"
#include "rawfile/setup_panel.h"
#include "rawfile/setup_parameters_file.h"

namespace kovu3 {
namespace {

// Rows top to bottom: the box, the label's number and its caption entry and design text.
struct PanelRow {
    // Index into boxes_ and the number in the box's objectName.
    int box;
    // Index into labels_; for most rows it differs from box.
    int label;
    int caption;
    const char* design;
};
// Grid rows follow this order, not the box numbers. The box and label columns each hold every
// number from 0 to 17 once, so every slot of boxes_ and labels_ is filled.
constexpr PanelRow kRows[] = {
    {0, 1, 66, "Version"},
    {1, 0, 83, "İstasyon no"},
    {2, 2, 67, "Bölge Kodu"},
    {17, 3, 68, "SU YILI"},
    {3, 4, 69, "Setup seviyesi"},
    {4, 5, 70, "Setup tarihi/Zamanı"},
    {6, 7, 72, "İlk kaydın tarihi/zamanı"},
    {9, 10, 75, "Son kaydın tarihi/zamanı"},
    {8, 9, 74, "Setup tarihinden sonra geçen gün sayısı"},
    {11, 12, 77, "Birim dönüşüm faktörü"},
    {12, 13, 78, "Örnek sayısı"},
    {13, 14, 79, "2 Örnek arası zaman"},
    {14, 15, 80, "2 Kayıt arası zaman"},
    {15, 16, 81, "Ring? (Evet/Hayır)"},
    {5, 6, 36, "Parametre Sayısı"},
    {7, 8, 37, "Atlanan Blok Sayısı"},
    {10, 11, 76, "Pil Değiştirilmiş mi?"},
    {16, 17, 94, "Limnigraf Tipi"},
};

// Only these two boxes are writable; every other box is made read-only below.
constexpr int kEditableLevel = 3;
constexpr int kEditableDate = 4;

// Red sets pure red text; otherwise the application palette's text color is restored, which undoes
// an earlier red.
void Paint(QLineEdit* box, bool red) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text,
                     red ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::Text));
    box->setPalette(palette);
}

}  // namespace

SetupPanelFrame::SetupPanelFrame(const ProgramSettings& settings, Launcher launcher,
                                 ListedFiles listed, QWidget* parent)
    : QGroupBox(parent),
      settings_(settings),
      launcher_(std::move(launcher)),
      listed_(std::move(listed)) {
    setObjectName(QStringLiteral("Frame2"));
    const LanguageTexts& texts = settings.texts;
    setTitle(Caption(texts, 82, "SETUP DEĞERLERİ"));

    correctedNote_ = new QLabel(
        Q(std::string(problem::kCorrectedNoteLine1) + "\n" + problem::kCorrectedNoteLine2), this);
    correctedNote_->setObjectName(QStringLiteral("Text8"));
    correctedNote_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    correctedNote_->hide();

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    int row = 0;
    for (const PanelRow& entry : kRows) {
        auto* label = new QLabel(Caption(texts, entry.caption, entry.design), this);
        label->setObjectName(QStringLiteral("Label9_%1").arg(entry.label));
        label->setWordWrap(true);
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("TextSetup_%1").arg(entry.box));
        box->setReadOnly(entry.box != kEditableLevel && entry.box != kEditableDate);
        box->setMinimumWidth(Twips(1900));
        labels_[static_cast<size_t>(entry.label)] = label;
        boxes_[static_cast<size_t>(entry.box)] = box;
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    grid->setColumnStretch(0, 1);

    saveSetupButton_ = new QPushButton(Caption(texts, 58, "Setup Değerlerini Kaydet"), this);
    saveSetupButton_->setObjectName(QStringLiteral("CmdSetupKaydet"));
    // Save starts disabled; only typing in an editable box enables it, and ShowRawFile and Clear
    // disable it again.
    saveSetupButton_->setEnabled(false);
    printSetupButton_ = new QPushButton(Caption(texts, 54, "Print setup-par."), this);
    printSetupButton_->setObjectName(QStringLiteral("Command5"));
    rawDataButton_ = new QPushButton(Caption(texts, 57, "Ham Data"), this);
    rawDataButton_->setObjectName(QStringLiteral("Command8"));
    rawDataButton_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printSetupButton_);
    buttons->addWidget(rawDataButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(correctedNote_);
    layout->addLayout(grid);
    layout->addWidget(saveSetupButton_);
    layout->addLayout(buttons);
    layout->addStretch();

    // Text6 covers the panel when the file is of another version.
    versionMessage_ = new QLabel(this);
    versionMessage_->setObjectName(QStringLiteral("Text6"));
    versionMessage_->setWordWrap(true);
    versionMessage_->setAlignment(Qt::AlignCenter);
    versionMessage_->setAutoFillBackground(true);
    versionMessage_->setStyleSheet(QStringLiteral(
        "background: rgb(255, 255, 192); color: rgb(192, 0, 0); font-weight: bold;"));
    versionMessage_->hide();

    // Typing in the setup level or the setup date enables the save; nothing else does.
    for (int editable : {kEditableLevel, kEditableDate})
        connect(boxes_[static_cast<size_t>(editable)], &QLineEdit::textEdited, this,
                [this] { saveSetupButton_->setEnabled(!fileName_.empty()); });
    connect(saveSetupButton_, &QPushButton::clicked, this, &SetupPanelFrame::SaveSetup);
    connect(printSetupButton_, &QPushButton::clicked, this, &SetupPanelFrame::PrintSetup);
    connect(rawDataButton_, &QPushButton::clicked, this, &SetupPanelFrame::DumpRaw);
}

const RawFileResult& SetupPanelFrame::ShowRawFile(const std::string& fileName) {
    fileName_ = fileName;
    decoded_ = ReadRawFile(fileName, settings_);
    decoded_.image.reset();  // the panel keeps the header, not the readings
    const SetupPanelTexts texts = MakeSetupPanelTexts(decoded_, settings_.texts);
    for (size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i]->setText(Q(texts[i]));
        boxes_[i]->setCursorPosition(0);
        Paint(boxes_[i], false);
    }
    // The red marks and both messages come from PresentRawFile. They are applied after the plain
    // paint above, so only the boxes it flags stay red.
    const RawFilePresentation shown =
        PresentRawFile(decoded_, settings_.texts, settings_.ProgrammerLevel);
    Paint(boxes_[kEditableDate], shown.setupDateRed);
    Paint(boxes_[6], shown.firstRecordRed);
    Paint(boxes_[8], shown.dayCountRed);
    correctedNote_->setVisible(shown.showCorrectedNote);
    versionMessage_->setText(Q(shown.versionMessage));
    versionMessage_->setVisible(shown.showVersionMessage);
    // raise keeps the message above the boxes, which were created earlier.
    versionMessage_->raise();
    saveSetupButton_->setEnabled(false);
    rawDataButton_->setEnabled(true);
    return decoded_;
}

void SetupPanelFrame::Clear() {
    fileName_.clear();
    decoded_ = {};
    for (QLineEdit* box : boxes_) {
        box->clear();
        Paint(box, false);
    }
    correctedNote_->hide();
    versionMessage_->hide();
    saveSetupButton_->setEnabled(false);
}

void SetupPanelFrame::SaveSetup() {
    if (fileName_.empty()) return;
    SetupSaveOutcome outcome =
        SaveSetupParameters(fileName_, Std(boxes_[kEditableLevel]->text()),
                            Std(boxes_[kEditableDate]->text()), decoded_.setup, settings_);
    // A refusal message comes first, else an edit error. Either one beeps and leaves the typed
    // texts in place so they can be corrected.
    const std::string message = !outcome.message.empty() ? outcome.message : outcome.edit.error;
    if (!message.empty()) {
        QApplication::beep();
        ShowMessage(this, Q(message));
        return;
    }
    // The name is copied before ShowRawFile reassigns fileName_. Showing the file again reloads
    // the boxes from the rewritten file and disables save; the signal then reports the change.
    const std::string name = fileName_;
    ShowRawFile(name);
    emit rawFileChanged(Q(name));
}

void SetupPanelFrame::PrintSetup() {
    // With no list callback or no listed files, nothing is printed and the panel only beeps.
    const std::vector<std::string> files = listed_ ? listed_() : std::vector<std::string>();
    if (files.empty()) {
        QApplication::beep();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PrintOutcome printed = PrintSetupParameters(files, settings_);
    // The wait cursor is restored before any message box is shown.
    QApplication::restoreOverrideCursor();
    if (!printed.error.empty()) {
        ShowMessage(this, Q(printed.error));
        return;
    }
    Open(printed.output.string());
}

void SetupPanelFrame::DumpRaw() {
    if (fileName_.empty()) return;
    PrintOutcome dumped = DumpRawFile(fileName_, settings_);
    if (!dumped.error.empty()) {
        ShowMessage(this, Q(dumped.error));
        return;
    }
    Open(dumped.output.string());
}

void SetupPanelFrame::Open(const std::string& path) {
    // An empty text from the launcher is taken as success.
    if (QString error = launcher_(OpenWithDesktop(path)); !error.isEmpty())
        ShowMessage(this, error);
}

void SetupPanelFrame::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    // Inset by 6 pixels at the sides and bottom and 20 at the top, and re-applied on every resize
    // because no layout manages the label.
    versionMessage_->setGeometry(rect().adjusted(6, 20, -6, -6));
}

}  // namespace kovu3
