/*
 * Builds the password dialog with a masked text box and a default OK button. OK tests the typed
 * text with IsProgrammerPassword and, on a match, sets ProgrammerLevel to 1 in the shared
 * settings.
 */
#include "shell/ui/form3.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "shell/settings_values.h"
#include "shell/ui/ui_support.h"

namespace kovu3 {

Form3::Form3(ProgramSettings& settings, QWidget* parent) : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QString::fromUtf8("Şifre Girişi"));
    passwordBox_ = new QLineEdit(this);
    passwordBox_->setObjectName(QStringLiteral("Text1"));
    passwordBox_->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(passwordBox_);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The dialog is accepted whether or not the text matched, so ProgrammerLevel alone tells
        // the caller what happened.
        if (IsProgrammerPassword(Std(passwordBox_->text()))) settings_.ProgrammerLevel = 1;
        accept();
    });
}

}  // namespace kovu3
