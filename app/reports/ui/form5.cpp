/*
 * Dialog for choosing a rating curve file: a folder tree beside a list of the E*.dat files in the
 * folder chosen in it. It opens in the folder stored under Genel/AnahtarDirectory in the ini file.
 * Accept writes the folder back there and, when a raw file is current, records the full path in
 * that file's additional info. It then emits chosen with the path. Cancel emits chosen with an
 * empty string. The accept button is enabled only after a file is clicked and is disabled again
 * whenever the list is rebuilt.
 */
#include "reports/ui/form5.h"

#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "rawfile/additional_info.h"
#include "shell/ini_values.h"
#include "shell/ui/folder_tree.h"
#include "shell/ui/ui_support.h"

namespace kovu3 {

Form5::Form5(const ProgramSettings& settings, std::string currentRawFile, QWidget* parent)
    : QDialog(parent), settings_(settings), currentRawFile_(std::move(currentRawFile)) {
    setObjectName(QStringLiteral("Form5"));
    const LanguageTexts& texts = settings.texts;
    setWindowTitle(Caption(texts, 41, "Anahtar eğrisinin seçimi"));
    folderTree_ = new FolderTree(QStringLiteral("Dir1"), this);
    ratingCurveList_ = new QListWidget(this);
    ratingCurveList_->setObjectName(QStringLiteral("File1"));
    acceptButton_ = new QPushButton(Caption(texts, 43, "Tamam"), this);
    acceptButton_->setObjectName(QStringLiteral("Command2"));
    acceptButton_->setEnabled(false);
    cancelButton_ = new QPushButton(Caption(texts, 42, "Vazgeç"), this);
    cancelButton_->setObjectName(QStringLiteral("Command1"));

    auto* lists = new QHBoxLayout;
    lists->addWidget(folderTree_, 1);
    lists->addWidget(ratingCurveList_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(acceptButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    resize(Twips(8400), Twips(4800));

    connect(folderTree_, &FolderTree::folderChosen, this, &Form5::ListRatingCurves);
    connect(ratingCurveList_, &QListWidget::itemClicked, this,
            [this] { acceptButton_->setEnabled(true); });
    connect(ratingCurveList_, &QListWidget::itemDoubleClicked, this, &Form5::Accept);
    connect(acceptButton_, &QPushButton::clicked, this, &Form5::Accept);
    connect(cancelButton_, &QPushButton::clicked, this, &Form5::Cancel);

    // The stored folder is normalized with the settings' layout before it is shown.
    const std::string start = NormalizeFolder(
        ReadIniValue(settings.IniPath, "Genel", "AnahtarDirectory", settings.layout),
        settings.layout);
    ShowFolder(Q(start));
}

void Form5::ShowFolder(const QString& folder) {
    folderTree_->setFolder(folder);
    ListRatingCurves(folder);
}

void Form5::ListRatingCurves(const QString& folder) {
    // The old selection disappears with the list, so accepting waits for a new click.
    ratingCurveList_->clear();
    acceptButton_->setEnabled(false);
    QDir dir(folder);
    dir.setNameFilters(
        {QStringLiteral("E*.dat")});  // letter case ignored, as on the original disks
    dir.setFilter(QDir::Files);
    // Files are listed by name without regard to letter case.
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString& name : dir.entryList()) ratingCurveList_->addItem(name);
}

void Form5::Accept() {
    QListWidgetItem* item = ratingCurveList_->currentItem();
    // Nothing happens if no file is current.
    if (!item) return;
    const std::string folder = NormalizeFolder(Std(folderTree_->folder()), settings_.layout);
    // The path is the normalized folder string followed directly by the file name.
    const std::string path = folder + Std(item->text());
    QString problems;
    // Write failures do not stop the choice; they are collected and shown after the chosen signal.
    if (std::string error = WriteIniValue(settings_.IniPath, "Genel", "AnahtarDirectory", folder);
        !error.empty())
        problems += Q(error) + QLatin1Char('\n');
    if (!currentRawFile_.empty()) {
        std::string error = WriteCurrentAdditionalInfo("AnahtarDirectory", path, currentRawFile_,
                                                       settings_.DataDirectory);
        if (!error.empty()) problems += Q(error);
    }
    emit chosen(Q(path));
    if (!problems.isEmpty()) ShowMessage(parentWidget(), problems.trimmed());
    accept();
}

void Form5::Cancel() {
    // An empty path tells the listener that no curve was chosen.
    emit chosen(QString());
    reject();
}

}  // namespace kovu3
