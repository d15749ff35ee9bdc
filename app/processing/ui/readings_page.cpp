#include "processing/ui/readings_page.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>
#include <cstdio>

#include "shell/ui/ui_support.h"

namespace kovu3 {
namespace {

QColor KindColour(LogLineKind kind) {
    switch (kind) {
        case LogLineKind::Maximum:
            return QColor(255, 0, 0);
        case LogLineKind::Minimum:
            return QColor(0, 0, 255);
        default:
            return QApplication::palette().color(QPalette::Text);
    }
}

QFont LogFont() {
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(8);
    }
    return font;
}

}  // namespace

ReadingsPage::ReadingsPage(const ProgramSettings& settings, QWidget* parent)
    : QGroupBox(parent), settings_(settings) {
    setObjectName(QStringLiteral("Frame4"));
    const LanguageTexts& texts = settings.texts;
    headerLabel_ = new QLabel(Caption(texts, 59, "         Tarih           Zaman    Seviye"), this);
    headerLabel_->setObjectName(QStringLiteral("Label19"));
    headerLabel_->setFont(LogFont());
    lineList_ = new QListWidget(this);
    lineList_->setObjectName(QStringLiteral("List9"));
    lineList_->setFont(LogFont());
    lineList_->setUniformItemSizes(true);

    pageControls_ = new QWidget(this);
    pageControls_->setObjectName(QStringLiteral("Frame6"));
    previousPageButton_ = new QPushButton(Caption(texts, 116, "Bir Önceki"), pageControls_);
    previousPageButton_->setObjectName(QStringLiteral("Command9"));
    pageIndicatorBox_ = new QLineEdit(pageControls_);
    pageIndicatorBox_->setObjectName(QStringLiteral("Text12"));
    pageIndicatorBox_->setReadOnly(true);
    pageIndicatorBox_->setAlignment(Qt::AlignCenter);
    nextPageButton_ = new QPushButton(Caption(texts, 117, "Bir Sonraki"), pageControls_);
    nextPageButton_->setObjectName(QStringLiteral("Command10"));
    valueBox_ = new QLineEdit(pageControls_);
    valueBox_->setObjectName(QStringLiteral("Text5"));
    valueBox_->setFont(LogFont());
    valueBox_->hide();
    saveCorrectionsButton_ =
        new QPushButton(Caption(texts, 50, "Değişiklikleri kaydet"), pageControls_);
    saveCorrectionsButton_->setObjectName(QStringLiteral("CmdDatDuzelt"));

    auto* paging = new QHBoxLayout;
    paging->addWidget(previousPageButton_);
    paging->addWidget(pageIndicatorBox_);
    paging->addWidget(nextPageButton_);
    auto* editing = new QHBoxLayout;
    editing->addWidget(valueBox_, 1);
    editing->addWidget(saveCorrectionsButton_);
    auto* controls = new QVBoxLayout(pageControls_);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addLayout(paging);
    controls->addLayout(editing);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headerLabel_);
    layout->addWidget(lineList_, 1);
    layout->addWidget(pageControls_);

    connect(previousPageButton_, &QPushButton::clicked, this, &ReadingsPage::PreviousPage);
    connect(nextPageButton_, &QPushButton::clicked, this, &ReadingsPage::NextPage);
    connect(saveCorrectionsButton_, &QPushButton::clicked, this, &ReadingsPage::SaveCorrections);
    connect(lineList_, &QListWidget::currentRowChanged, this, &ReadingsPage::LineChosen);
    connect(valueBox_, &QLineEdit::textEdited, this, &ReadingsPage::ValueTyped);
    Clear();
}

void ReadingsPage::LoadLog(const std::filesystem::path& log, bool withDischarge) {
    headerLabel_->setText(
        withDischarge
            ? Caption(settings_.texts, 71, "       Tarih           Zaman   Seviye      Debi ")
            : Caption(settings_.texts, 59, "         Tarih           Zaman    Seviye"));
    headerLabel_->show();
    std::string error;
    log_ = ReadingsLog::Open(log, error);
    if (!log_) {
        Clear();
        ShowMessage(this, Q(error));
        return;
    }
    ShowPage(1);
    const bool paging = pageCount() > 1;
    previousPageButton_->setEnabled(paging);
    nextPageButton_->setEnabled(paging);
}

void ReadingsPage::Clear() {
    lineList_->clear();
    unsaved_.clear();
    chosenRow_ = -1;
    page_ = 0;
    valueBox_->hide();
    pageIndicatorBox_->clear();
    previousPageButton_->setEnabled(false);
    nextPageButton_->setEnabled(false);
    UpdateSaveButton();
}

void ReadingsPage::NextPage() {
    LeavePage(page_ + 1);
}

void ReadingsPage::PreviousPage() {
    if (page_ - 1 < 1) {
        Beep();
        return;
    }
    LeavePage(page_ - 1);
}

void ReadingsPage::LeavePage(int page) {
    if (!log_) return;
    if (page > pageCount()) {
        Beep();
        return;
    }
    if (!hasUnsavedCorrections()) {
        ShowPage(page);
        return;
    }
    // Unsaved corrections would go with the page: ask first.
    Beep();
    auto* box =
        new QMessageBox(QMessageBox::Critical, QStringLiteral("Kovu3"),
                        Caption(settings_.texts, 120,
                                "Ham data dosyasının bu sayfadaki bazı bölümlerinde "
                                "değişiklikler yaptınız. Ancak kaydetmeden bu sayfadan "
                                "çıkmak üzeresiniz. Kaydetmek istemediğinizden eminmisiniz ?"),
                        QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("message"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box, page](int) {
        if (box->clickedButton() == box->button(QMessageBox::Yes)) ShowPage(page);
    });
    box->open();
}

void ReadingsPage::ShowPage(int page) {
    if (!log_) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int count = pageCount();
    page_ = std::clamp(page, 1, count);
    lineList_->clear();
    for (const std::string& line : log_->Page(page_, settings_.ListPageSize))
        lineList_->addItem(Q(line));
    unsaved_.clear();
    chosenRow_ = -1;
    valueBox_->hide();
    char indicator[64];
    std::snprintf(indicator, sizeof indicator, ":%02d%s%02d", page_,
                  settings_.DateSeparator().c_str(), count);
    pageIndicatorBox_->setText(Caption(settings_.texts, 118, "Sayfa") +
                               QString::fromUtf8(indicator));
    UpdateSaveButton();
    QApplication::restoreOverrideCursor();
}

void ReadingsPage::LineChosen(int row) {
    chosenRow_ = row;
    if (row < 0) {
        valueBox_->hide();
        return;
    }
    chosenLine_ = Std(lineList_->item(row)->text());
    chosenKind_ = KindOfLogLine(chosenLine_);
    if (chosenKind_ == LogLineKind::Separator) {
        valueBox_->hide();
        return;
    }
    valueBox_->setText(Q(EditableField(chosenLine_, chosenKind_)));
    QPalette palette = valueBox_->palette();
    palette.setColor(QPalette::Text, KindColour(chosenKind_));
    valueBox_->setPalette(palette);
    valueBox_->show();
}

void ReadingsPage::ValueTyped(const QString& text) {
    if (chosenRow_ < 0 || chosenRow_ >= lineList_->count()) return;
    std::optional<std::string> edited = EditLogLine(chosenLine_, chosenKind_, Std(text));
    if (!edited) return;  // an extreme's time or level is not complete yet
    lineList_->item(chosenRow_)->setText(Q(*edited));
    unsaved_.insert(chosenRow_);
    UpdateSaveButton();
}

void ReadingsPage::SaveCorrections() {
    if (!hasUnsavedCorrections()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(lineList_->count()));
    for (int row = 0; row < lineList_->count(); ++row)
        lines.push_back(Std(lineList_->item(row)->text()));
    PageCorrectionResult result = SavePageCorrections(lines, settings_);
    QApplication::restoreOverrideCursor();
    if (result.error.empty()) unsaved_.clear();
    UpdateSaveButton();
    if (!result.correctedFiles.empty()) {
        QStringList files, deleted;
        for (const std::string& name : result.correctedFiles) files << Q(name);
        for (const std::string& name : result.deletedProducts) deleted << Q(name);
        emit rawFilesCorrected(files, deleted);
    }
    if (!result.error.empty()) {
        Beep();
        ShowMessage(this, Q(result.error));
    }
}

void ReadingsPage::UpdateSaveButton() {
    saveCorrectionsButton_->setEnabled(hasUnsavedCorrections());
}

void ReadingsPage::Beep() {
    QApplication::beep();
    emit beeped();
}

}  // namespace kovu3
