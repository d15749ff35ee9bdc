/*
 * An MDI window that lists the report files of the data folder from ListReportFiles and opens the
 * selected one through the launcher with SpreadsheetCommand. Refresh rebuilds the list at
 * construction and on every activation, and keeps the previous selection when its name is still
 * listed. The Delete key on the list deletes the chosen file through DeleteReportFile and
 * refreshes. Beep emits beeped along with the system beep.
 */
#include "shell/ui/form2.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "shell/report_files.h"

namespace kovu3 {

Form2::Form2(const ProgramSettings& settings, Launcher launcher, QWidget* parent)
    : MdiForm(parent), settings_(settings), launcher_(std::move(launcher)) {
    setObjectName(QStringLiteral("Form2"));
    auto caption = [&settings](int entry, const char* design) {
        return Caption(settings.texts, entry, design);
    };
    setWindowTitle(caption(1, "Excell Rapor Dosyalarını Okuma"));
    reportFilePanel_ = new QGroupBox(caption(2, "Mevcut Excell Dosyaları"), this);
    reportFilePanel_->setObjectName(QStringLiteral("Frame2"));
    reportFileList_ = new QListWidget(reportFilePanel_);
    reportFileList_->setObjectName(QStringLiteral("File3"));
    reportFileList_->installEventFilter(this);
    dataFolderLabel_ = new QLabel(this);
    dataFolderLabel_->setObjectName(QStringLiteral("Label1"));
    dataFolderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    openButton_ = new QPushButton(caption(3, "Dosyayı Aç"), this);
    openButton_->setObjectName(QStringLiteral("Command1"));
    exitButton_ = new QPushButton(caption(4, "Vazgeç"), this);
    exitButton_->setObjectName(QStringLiteral("CmdVazgec"));

    auto* frameLayout = new QVBoxLayout(reportFilePanel_);
    frameLayout->addWidget(reportFileList_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openButton_);
    buttons->addStretch();
    buttons->addWidget(exitButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reportFilePanel_);
    layout->addWidget(dataFolderLabel_);
    layout->addLayout(buttons);
    resize(Twips(6000), Twips(5400));

    connect(openButton_, &QPushButton::clicked, this, &Form2::OpenChosen);
    connect(reportFileList_, &QListWidget::itemDoubleClicked, this, &Form2::OpenChosen);
    connect(exitButton_, &QPushButton::clicked, this, [this] { CloseForm(this); });
    // Fills the list before the first activation.
    Refresh();
}

void Form2::activated() {
    // Each activation moves the window's frame back to the top-left corner.
    if (auto* frame = parentWidget()) frame->move(0, 0);
    Refresh();
}

void Form2::Refresh() {
    dataFolderLabel_->setText(Q(settings_.DataDirectory));
    // The selection is remembered by its text, because clear() destroys the items.
    QString chosen =
        reportFileList_->currentItem() ? reportFileList_->currentItem()->text() : QString();
    reportFileList_->clear();
    ReportFileList list = ListReportFiles(settings_.DataDirectory);
    for (const std::string& name : list.names) reportFileList_->addItem(Q(name));
    auto found = reportFileList_->findItems(chosen, Qt::MatchExactly);
    if (!found.isEmpty()) reportFileList_->setCurrentItem(found.first());
    // The error is shown after the list is filled, so any names that were read still appear.
    if (!list.error.empty()) ShowMessage(this, Q(list.error));
}

void Form2::Beep() {
    QApplication::beep();
    emit beeped();
}

void Form2::OpenChosen() {
    QListWidgetItem* item = reportFileList_->currentItem();
    if (!item) {
        Beep();
        return;
    }
    // The name is appended directly, so DataDirectory must end with a separator; "/data/" and
    // "r.xls" give "/data/r.xls".
    std::string path = settings_.DataDirectory + Std(item->text());
    // An empty string from the launcher means the command started; anything else is shown as the
    // message.
    if (QString error = launcher_(SpreadsheetCommand(settings_, path)); !error.isEmpty())
        ShowMessage(this, error);
}

void Form2::DeleteChosen() {
    QListWidgetItem* item = reportFileList_->currentItem();
    Beep();
    if (!item) return;
    std::string error = DeleteReportFile(settings_.DataDirectory, Std(item->text()));
    // The list is refreshed before the error is shown, so it matches the folder even when the
    // delete failed.
    Refresh();
    if (!error.empty()) ShowMessage(this, Q(error));
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    // Only Delete on the list is taken here; every other event goes on to MdiForm.
    if (watched == reportFileList_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteChosen();
        return true;
    }
    return MdiForm::eventFilter(watched, event);
}

}  // namespace kovu3
