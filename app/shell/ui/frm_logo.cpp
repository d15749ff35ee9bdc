#include "shell/ui/frm_logo.h"

#include <QPixmap>
#include <QVBoxLayout>

#include "shell/version_file.h"

namespace kovu3 {

FrmLogo::FrmLogo(const ProgramSettings& settings, QWidget* parent) : MdiForm(parent) {
    setObjectName(QStringLiteral("FrmLogo"));
    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("Image1"));
    logo_->setAlignment(Qt::AlignCenter);
    // A missing picture leaves the frame empty; the window opens all the same. Without a
    // language the window shows its own picture, the Turkish one.
    const std::string& file =
        settings.texts.LogoFile.empty() ? std::string("Logo.jpg") : settings.texts.LogoFile;
    QPixmap picture(Q(settings.FixedFiles() + file));
    if (!picture.isNull())
        logo_->setPixmap(picture);
    else
        logo_->setMinimumSize(Twips(7200), Twips(4500));
    versionLabel_ = new QLabel(this);
    versionLabel_->setObjectName(QStringLiteral("Label1"));
    versionLabel_->setAlignment(Qt::AlignCenter);
    QString title = QStringLiteral("KOVU ") + Q(ReadVersionText(settings.FixedFiles()));
    versionLabel_->setText(title);
    setWindowTitle(title);
    // Clicks on the picture and the label reach the window, which closes.
    logo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    versionLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logo_);
    layout->addWidget(versionLabel_);
}

void FrmLogo::mousePressEvent(QMouseEvent*) {
    CloseForm(this);
}

}  // namespace kovu3
