/*
 * Builds the readings panel: a header label and a list of log lines in one fixed-pitch font,
 * paging buttons with a page indicator, and a value box with a save button beneath. Show fills
 * everything from a ReadingsPageModel. It rebuilds the list only when the model object or its
 * generation differs from the last one shown. Between rebuilds, ShowLine rewrites single rows and
 * ShowChosenLine fills or hides the value box. Clicks, row changes and typing are passed on
 * unchanged as the panel's signals, and the panel keeps no reading state of its own.
 */
#include "processing/ui/readings_page.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cstdio>

#include "shell/ui/ui_support.h"

namespace kovu3 {
namespace {

// The value box shows a maximum in red and a minimum in blue; every other kind uses the
// application's normal text colour.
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

// QFontInfo reports the font actually resolved rather than the one requested. If Courier New
// cannot be matched as fixed-pitch, the system fixed font at 8 pt is used instead, which keeps the
// header's columns over the list's columns.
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
    // The header shares the list's font so its column titles line up with the characters of each
    // line.
    headerLabel_->setFont(LogFont());
    lineList_ = new QListWidget(this);
    lineList_->setObjectName(QStringLiteral("List9"));
    lineList_->setFont(LogFont());
    // All lines share one font, so the list can size every item alike instead of measuring each
    // one on long pages.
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
    // The value box stays hidden until ShowChosenLine gets an editable line.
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

    connect(previousPageButton_, &QPushButton::clicked, this, &ReadingsPage::previousRequested);
    connect(nextPageButton_, &QPushButton::clicked, this, &ReadingsPage::nextRequested);
    connect(saveCorrectionsButton_, &QPushButton::clicked, this, &ReadingsPage::saveRequested);
    // A row of -1 is passed on when the list loses its current row.
    connect(lineList_, &QListWidget::currentRowChanged, this, &ReadingsPage::lineChosen);
    connect(valueBox_, &QLineEdit::textEdited, this, &ReadingsPage::valueTyped);
    // The buttons stay disabled until Show has a page that allows paging or has unsaved
    // corrections.
    saveCorrectionsButton_->setEnabled(false);
    previousPageButton_->setEnabled(false);
    nextPageButton_->setEnabled(false);
}

void ReadingsPage::Show(const ReadingsPageModel& page, bool controlsVisible, bool headerVisible) {
    headerLabel_->setText(
        page.withDischarge()
            ? Caption(settings_.texts, 71, "       Tarih           Zaman   Seviye      Debi ")
            : Caption(settings_.texts, 59, "         Tarih           Zaman    Seviye"));
    headerLabel_->setVisible(headerVisible);
    pageControls_->setVisible(controlsVisible);
    // The lines are rebuilt for another page or log only: typing edits them one by one.
    const bool another = shownModel_ != &page || shownGeneration_ != page.generation();
    if (another) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The blocker keeps clear() and addItem() from emitting currentRowChanged, so lineChosen
        // is not sent for rows the user never picked.
        const QSignalBlocker quiet(lineList_);
        lineList_->clear();
        for (const std::string& line : page.lines()) lineList_->addItem(Q(line));
        // The chosen line no longer exists after a rebuild, so its value box goes too.
        valueBox_->hide();
        QApplication::restoreOverrideCursor();
    }
    shownModel_ = &page;
    shownGeneration_ = page.generation();
    if (page.loaded()) {
        char indicator[64];
        // For page 3 of 12 with "/" as the date separator, the indicator reads ":03/12", appended
        // after the page caption.
        std::snprintf(indicator, sizeof indicator, ":%02d%s%02d", page.page(),
                      settings_.DateSeparator().c_str(), page.pageCount());
        pageIndicatorBox_->setText(Caption(settings_.texts, 118, "Sayfa") +
                                   QString::fromUtf8(indicator));
    } else {
        pageIndicatorBox_->clear();
    }
    // Both buttons follow the same flag, so neither is disabled on its own at the first or last
    // page.
    previousPageButton_->setEnabled(page.canPage());
    nextPageButton_->setEnabled(page.canPage());
    ShowSaveButton(page.hasUnsavedCorrections());
}

void ReadingsPage::ShowChosenLine(const ReadingsPageModel::ChosenLine& line) {
    if (!line.editable) {
        valueBox_->hide();
        return;
    }
    valueBox_->setText(Q(line.field));
    QPalette palette = valueBox_->palette();
    palette.setColor(QPalette::Text, KindColour(line.kind));
    valueBox_->setPalette(palette);
    valueBox_->show();
}

void ReadingsPage::ShowLine(int row, const std::string& text) {
    // Rows outside the current list are ignored, for example an edit reported after the list was
    // rebuilt with fewer lines.
    if (row >= 0 && row < lineList_->count()) lineList_->item(row)->setText(Q(text));
}

void ReadingsPage::ShowSaveButton(bool unsaved) {
    saveCorrectionsButton_->setEnabled(unsaved);
}

}  // namespace kovu3
