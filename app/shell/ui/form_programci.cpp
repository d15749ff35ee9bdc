/*
 * Builds the programmer-options window from settings.Programci: entry 1 drives the date-conversion
 * checkbox and entry 2 drives the edition code box and radio buttons. ShowForLevel shows the
 * controls only at ProgrammerLevel 1. It runs at construction, at each activation and when the
 * password dialog finishes. activated opens that dialog at most once per window, and only while
 * the level is 0. Save writes the controls back into Programci and saves them with
 * WriteProgrammerValues, closing only on success.
 */
#include "shell/ui/form_programci.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/options.h"
#include "shell/settings_values.h"
#include "shell/ui/form3.h"

namespace kovu3 {

FormProgramci::FormProgramci(ProgramSettings& settings, QWidget* parent)
    : MdiForm(parent), settings_(settings) {
    setObjectName(QStringLiteral("FormProgramci"));
    setWindowTitle(QString::fromUtf8("Programcı Seçenekleri"));

    convertSetupDateCheck_ = new QCheckBox(
        QString::fromUtf8("Setup tarihini Miladi takvimden İran takvimine çevir"), this);
    convertSetupDateCheck_->setObjectName(QStringLiteral("Check2_0"));
    editionPanel_ = new QGroupBox(this);
    editionPanel_->setObjectName(QStringLiteral("Frame1"));
    // Button item writes item + 1 into the code box, so the two buttons give "1" and "2".
    const char* const kEditionTexts[2] = {"ZEY Versiyonu şeklinde çalış",
                                          "Kovu Elektronik  Versiyonu şeklinde çalış"};
    auto* editionLayout = new QVBoxLayout(editionPanel_);
    for (int item = 0; item < 2; ++item) {
        auto* button = new QRadioButton(QString::fromUtf8(kEditionTexts[item]), editionPanel_);
        button->setObjectName(QStringLiteral("Option1_%1").arg(item));
        editionButtons_[static_cast<size_t>(item)] = button;
        editionLayout->addWidget(button);
        connect(button, &QRadioButton::clicked, this,
                [this, item] { editionCodeBox_->setText(QString::number(item + 1)); });
    }
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(Caption(settings.texts, 39, "Programcı kodu:"), editionPanel_));
    editionCodeBox_ = new QLineEdit(editionPanel_);
    editionCodeBox_->setObjectName(QStringLiteral("Text2"));
    editionCodeBox_->setMaximumWidth(Twips(600));
    codeRow->addWidget(editionCodeBox_);
    codeRow->addStretch();
    editionLayout->addLayout(codeRow);

    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(QString::fromUtf8("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(convertSetupDateCheck_);
    layout->addWidget(editionPanel_);
    layout->addStretch();
    layout->addLayout(buttons);

    // The code box shows the stored text as it is. EditionButton picks the button to check, or
    // none when the text matches neither.
    editionCodeBox_->setText(Q(settings.Programci[2]));
    // The checkbox is ticked only when the stored value is exactly "1".
    convertSetupDateCheck_->setChecked(settings.Programci[1] == "1");
    if (std::optional<int> button = EditionButton(settings.Programci[2]))
        editionButtons_[static_cast<size_t>(*button)]->setChecked(true);
    ShowForLevel();

    connect(ok, &QPushButton::clicked, this, &FormProgramci::Save);
    connect(cancel, &QPushButton::clicked, this, [this] { CloseForm(this); });
}

void FormProgramci::ShowForLevel() {
    // Any level other than 1 hides both the panel and the checkbox.
    editionPanel_->setVisible(settings_.ProgrammerLevel == 1);
    convertSetupDateCheck_->setVisible(settings_.ProgrammerLevel == 1);
}

void FormProgramci::activated() {
    ShowForLevel();
    // Asked once per opening: a wrong password must not bring the question back forever.
    if (settings_.ProgrammerLevel != 0 || passwordAsked_) return;
    // The flag is set before the dialog opens, so a second activation while it is open does not
    // open another one.
    passwordAsked_ = true;
    // Form3 changes the same settings object, so a correct password is seen here through
    // settings_.ProgrammerLevel.
    auto* password = new Form3(settings_, this);
    password->setAttribute(Qt::WA_DeleteOnClose);
    password->setWindowModality(Qt::ApplicationModal);
    connect(password, &QDialog::finished, this, &FormProgramci::ShowForLevel);
    // open() returns at once, so activated ends before the password is typed. The finished
    // connection then calls ShowForLevel to reveal the controls.
    password->open();
}

void FormProgramci::Save() {
    // The new entry 1 comes from ProgrammerConvertValue, given the old value and the checkbox.
    // Entry 2 takes the code box text without any check.
    settings_.Programci[1] =
        ProgrammerConvertValue(settings_.Programci[1], convertSetupDateCheck_->isChecked());
    settings_.Programci[2] = Std(editionCodeBox_->text());
    // Programci keeps the new values in memory even when the write fails; only the window stays
    // open.
    if (std::string error = WriteProgrammerValues(settings_); !error.empty()) {
        ShowMessage(this, Q(error));
        return;
    }
    CloseForm(this);
}

}  // namespace kovu3
