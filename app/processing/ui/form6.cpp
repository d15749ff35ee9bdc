/*
 * Shows a tool window with two fixed-font lists of extremes and, below them, a read-only
 * completeness report that is visible only while it holds text. SetLists replaces both lists and
 * clears the report, so a report has to be set after the lists; ShowForm places the window at the
 * top left of its screen's available area.
 */
#include "processing/ui/form6.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/ui/ui_support.h"

namespace kovu3 {

Form6::Form6(const ProgramSettings& settings, QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Kontrol Formu"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(8);
    monthlyExtremesList_ = new QListWidget(this);
    monthlyExtremesList_->setObjectName(QStringLiteral("List2"));
    monthlyExtremesList_->setFont(fixed);
    dailyExtremesList_ = new QListWidget(this);
    dailyExtremesList_->setObjectName(QStringLiteral("List5"));
    dailyExtremesList_->setFont(fixed);
    completeness_ = new QPlainTextEdit(this);
    completeness_->setObjectName(QStringLiteral("Completeness"));
    completeness_->setFont(fixed);
    completeness_->setReadOnly(true);
    completeness_->setLineWrapMode(QPlainTextEdit::NoWrap);
    completeness_->hide();
    closeButton_ = new QPushButton(Caption(settings.texts, 40, "Çıkış"), this);
    closeButton_->setObjectName(QStringLiteral("Command1"));
    auto* lists = new QHBoxLayout;
    lists->addWidget(monthlyExtremesList_);
    lists->addWidget(dailyExtremesList_);
    auto* layout = new QVBoxLayout(this);
    // The stretch factors give the lists three parts and the report two parts of the height; the
    // button takes none.
    layout->addLayout(lists, 3);
    layout->addWidget(completeness_, 2);
    layout->addWidget(closeButton_, 0, Qt::AlignRight);
    resize(Twips(9600), Twips(4800));
    // The button only hides the window, so its widgets and contents stay for the next ShowForm.
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::hide);
}

void Form6::SetLists(const std::vector<std::string>& list2, const std::vector<std::string>& list5) {
    monthlyExtremesList_->clear();
    dailyExtremesList_->clear();
    for (const std::string& line : list2) monthlyExtremesList_->addItem(Q(line));
    for (const std::string& line : list5) dailyExtremesList_->addItem(Q(line));
    // Clearing here keeps an earlier report from standing under lists it does not belong to.
    SetCompletenessReport(QString());
}

void Form6::SetCompletenessReport(const QString& text) {
    completeness_->setPlainText(text);
    completeness_->setVisible(!text.isEmpty());
}

void Form6::ShowForm() {
    if (QScreen* screen = this->screen()) move(screen->availableGeometry().topLeft());
    show();
    // raise brings a window that is already shown to the front.
    raise();
}

}  // namespace kovu3
