/*
 * Builds the three-tab settings window over a working copy, values_, taken from
 * SettingsFromOptions. Palette clicks go through SetColour into values_, and the policy radio
 * buttons write their number into the number box. activated runs on each showing: it resets the
 * tab, the policy tab's visibility and the radio buttons. Save reads the checkbox and number box
 * into values_, stores everything into the settings and writes the options file. If the write
 * fails it puts Options back and keeps the window open; if it succeeds it reads the options again
 * and closes.
 */
#include "shell/ui/form_genel_setup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/options.h"

namespace kovu3 {
namespace {

// Index of the policy tab; it must match the order of the addTab calls in the constructor, where
// the policy tab is the third one added.
constexpr int kPolicyTab = 2;

// A QLabel paints no background of its own, so autoFill is switched on and the Window colour is
// set on a copy of its palette.
void Paint(QLabel* label, WindowsColour colour) {
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    label->setPalette(palette);
}

}  // namespace

// values_ is filled before the tabs are built, so the constructor can put the stored values into
// the controls further down.
FormGenelSetup::FormGenelSetup(ProgramSettings& settings, QWidget* parent)
    : MdiForm(parent), settings_(settings), values_(SettingsFromOptions(settings)) {
    setObjectName(QStringLiteral("FormGenelSetup"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    const LanguageTexts& texts = settings.texts;

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->addTab(BuildGraphTab(), Caption(texts, 24, "Grafik"));
    tabs_->addTab(BuildColourTab(), Caption(texts, 25, "İstasyonlar"));
    // This tab's caption is fixed rather than taken from the language texts; activated decides
    // whether it is shown at all.
    tabs_->addTab(BuildPolicyTab(), QStringLiteral("ZEY"));

    auto* ok = new QPushButton(Caption(texts, 22, "Tamam"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(Caption(texts, 23, "Çıkış"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    // The way into the programmer options: a small label without a caption.
    auto* programmer = new ClickableLabel(this);
    programmer->setObjectName(QStringLiteral("Label6"));
    // The fixed size gives the caption-less label an area that can be clicked.
    programmer->setFixedSize(12, 12);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(programmer, 0, Qt::AlignBottom);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    // These controls exist only after the Build calls above, so this must come after addTab.
    // SetColour both stores and paints, so values_.colours is rewritten with its own values.
    drawExtremesCheck_->setChecked(values_.drawExtremes);
    for (int field = 0; field < 6; ++field)
        SetColour(field, values_.colours[static_cast<size_t>(field)]);
    policyNumberBox_->setText(Q(values_.policyText));

    connect(ok, &QPushButton::clicked, this, &FormGenelSetup::Save);
    connect(cancel, &QPushButton::clicked, this, [this] { CloseForm(this); });
    connect(programmer, &ClickableLabel::clicked, this,
            &FormGenelSetup::programmerOptionsRequested);
}

QWidget* FormGenelSetup::BuildGraphTab() {
    auto* tab = new QWidget;
    drawExtremesCheck_ = new QCheckBox(
        Caption(settings_.texts, 27, "Aynı zamanda max. ve min. değerler de çizilsin."), tab);
    drawExtremesCheck_->setObjectName(QStringLiteral("Check1_0"));
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(drawExtremesCheck_);
    layout->addStretch();
    return tab;
}

QWidget* FormGenelSetup::BuildColourTab() {
    // The order of these names fixes the field numbers 0 to 5 used by values_.colours,
    // colourSwatches_ and the caption numbers.
    static const char* const kFieldNames[6] = {"Geri planın rengi",  "1.İstasyonun rengi",
                                               "Skalanın rengi",     "2.İstasyonun rengi",
                                               "3.İstasyonun rengi", "4.İstasyonun rengi"};
    auto* tab = new QWidget;
    auto* colours = new QGroupBox(Caption(settings_.texts, 28, "İstasyonların Renkleri"), tab);
    colours->setObjectName(QStringLiteral("Frame1"));
    auto* palette = new QGroupBox(Caption(settings_.texts, 29, "Renk Seçimi"), tab);
    palette->setObjectName(QStringLiteral("Frame3"));
    auto* colourGrid = new QGridLayout(colours);
    auto* paletteGrid = new QGridLayout(palette);
    paletteGrid->setSpacing(2);
    for (int field = 0; field < 6; ++field) {
        // Caption numbers run from 30 up with the field; for example, field 2 asks for caption 32
        // and falls back to "Skalanın rengi".
        auto* name = new QLabel(Caption(settings_.texts, 30 + field, kFieldNames[field]), colours);
        name->setObjectName(QStringLiteral("Label1_%1").arg(field));
        auto* swatch = new QLabel(colours);
        swatch->setObjectName(QStringLiteral("Label3_%1").arg(field));
        swatch->setFrameShape(QFrame::Box);
        // Sizes here are given in twips through Twips, like the other forms.
        swatch->setFixedSize(Twips(900), Twips(285));
        colourSwatches_[static_cast<size_t>(field)] = swatch;
        colourGrid->addWidget(name, field, 0);
        colourGrid->addWidget(swatch, field, 1);
    }
    // Cells fill rows of kPaletteColumns: the row is cell / kPaletteColumns and the column is cell
    // % kPaletteColumns. With 8 columns, for instance, cell 10 would sit in row 1, column 2.
    for (int cell = 0; cell < kPaletteCells; ++cell) {
        auto* label = new ClickableLabel(palette);
        label->setObjectName(QStringLiteral("Label2_%1").arg(cell));
        label->setFrameShape(QFrame::Box);
        label->setFixedSize(Twips(285), Twips(285));
        Paint(label, PaletteColour(cell));
        paletteGrid->addWidget(label, cell / kPaletteColumns, cell % kPaletteColumns);
        // The field that changes comes from ColourFieldOfCell for the clicked cell; no field is
        // picked separately. cell is captured by value, so each label keeps its own index.
        connect(label, &ClickableLabel::clicked, this,
                [this, cell] { SetColour(ColourFieldOfCell(cell), PaletteColour(cell)); });
    }
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(colours);
    layout->addWidget(palette);
    return tab;
}

QWidget* FormGenelSetup::BuildPolicyTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    // Button item writes item + 1 into the number box, so the three buttons give "1", "2" and "3".
    for (int item = 0; item < 3; ++item) {
        // The long policy texts wrap beside their buttons; a click on the text chooses too.
        auto* button = new QRadioButton(tab);
        button->setObjectName(QStringLiteral("Option1_%1").arg(item));
        auto* text = new ClickableLabel(Q(kPolicyTexts[static_cast<size_t>(item)]), tab);
        text->setWordWrap(true);
        policyButtons_[static_cast<size_t>(item)] = button;
        auto* row = new QHBoxLayout;
        row->addWidget(button, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        layout->addLayout(row);
        connect(button, &QRadioButton::clicked, this,
                [this, item] { policyNumberBox_->setText(QString::number(item + 1)); });
        // click() checks the button and emits clicked, so a click on the text also updates the
        // number box.
        connect(text, &ClickableLabel::clicked, button, &QRadioButton::click);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8("Geçerli extrem uygulamasının sıra no.su:"), tab));
    // The lambdas above use policyNumberBox_ only when clicked, which is after it has been created
    // here.
    policyNumberBox_ = new QLineEdit(tab);
    policyNumberBox_->setObjectName(QStringLiteral("Text2"));
    policyNumberBox_->setMaximumWidth(Twips(600));
    row->addWidget(policyNumberBox_);
    row->addStretch();
    layout->addLayout(row);
    warning_ = new QPlainTextEdit(tab);
    warning_->setObjectName(QStringLiteral("Text1"));
    warning_->setReadOnly(true);
    layout->addWidget(warning_);
    return tab;
}

void FormGenelSetup::activated() {
    // Every activation starts on the first tab. The policy tab shows only when Edition is exactly
    // "ZEY".
    tabs_->setCurrentIndex(0);
    tabs_->setTabVisible(kPolicyTab, settings_.Edition == "ZEY");
    // A policy other than 1 to 3 selects no button; the number field keeps what is stored.
    std::optional<int> button = PolicyButton(Std(policyNumberBox_->text()));
    // A checked auto-exclusive radio button cannot be unchecked with setChecked(false). Switching
    // exclusivity off first lets every button be cleared when the number matches none.
    for (QRadioButton* policy : policyButtons_) policy->setAutoExclusive(false);
    for (size_t item = 0; item < policyButtons_.size(); ++item)
        policyButtons_[item]->setChecked(button && static_cast<size_t>(*button) == item);
    for (QRadioButton* policy : policyButtons_) policy->setAutoExclusive(true);
    // The \r\n pairs in the warning text become \n before it goes into the editor.
    warning_->setPlainText(
        Q(SettingsWarningText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// field must be 0 to 5; it indexes both values_.colours and colourSwatches_ without a check.
void FormGenelSetup::SetColour(int field, WindowsColour colour) {
    values_.colours[static_cast<size_t>(field)] = colour;
    Paint(colourSwatches_[static_cast<size_t>(field)], colour);
}

// Colours are already in values_ through SetColour, so only the checkbox and the number text are
// read here.
void FormGenelSetup::Save() {
    values_.drawExtremes = drawExtremesCheck_->isChecked();
    values_.policyText = Std(policyNumberBox_->text());
    // Options is copied before StoreSettings changes it, so a failed write leaves the in-memory
    // options as they were.
    const auto before = settings_.Options;
    StoreSettings(values_, settings_);
    if (std::string error = WriteOptions(settings_); !error.empty()) {
        settings_.Options = before;
        ShowMessage(this, Q(error));
        return;  // the window stays open so nothing typed is lost
    }
    // After a successful write, the settings are read back from the options before the window
    // closes.
    ReadOptions(settings_);
    CloseForm(this);
}

}  // namespace kovu3
