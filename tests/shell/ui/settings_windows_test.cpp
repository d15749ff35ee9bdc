// The settings window, the programmer options and the password window.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include "desktop/desktop_machine.h"
#include "shell/scramble.h"
#include "shell/ui/form3.h"

namespace kovu3 {

// Qt Test runs each private slot as one test. Each builds its own DesktopMachine with a language
// and starts the main window from it.
class SettingsWindowsTest final : public QObject {
    Q_OBJECT

  private slots:
    void paletteCellColoursItsField();
    void policyTabOnlyInTheZeyEdition_data();
    void policyTabOnlyInTheZeyEdition();
    void policyOutsideOneToThree();
    void savedPolicyZeroIsBackToThree();
    void passwordInSmallLettersOpensTheProgrammerOptions();
    void wrongPasswordKeepsTheControlsHidden();
};

namespace {

// Runs the menu command that opens the settings and returns that child form by object name, or
// null if it did not open.
QWidget* OpenSettings(Anamenu& window) {
    window.runCommand("MnuGenelSetup");
    return window.childForm(QStringLiteral("FormGenelSetup"));
}

// Clicks two pixels in from the widget's corner. QVERIFY2 inside a void helper only returns from
// the helper, so a missing widget fails the test but the caller carries on.
void Click(QWidget* form, const char* name) {
    auto* widget = form->findChild<QWidget*>(name);
    QVERIFY2(widget, name);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
}

// The password window is found as a visible top-level Form3, not as a child form, and is null when
// none is showing.
Form3* PasswordWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<Form3*>(widget); form && form->isVisible()) return form;
    return nullptr;
}

}  // namespace

void SettingsWindowsTest::paletteCellColoursItsField() {
    test::DesktopMachine machine("ENGLISH");
    auto window = machine.Start();
    QWidget* form = OpenSettings(*window);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Ayarlar"));
    QCOMPARE(form->findChild<QLabel*>("Label1_1")->text(), QStringLiteral("Color of station-1"));
    // The Label2_ cells form the palette. The 78 cells fit 6 rows of 13, and the positions in the
    // comments below match index row*13+column: 1*13+1 = 14 and 3*13+6 = 45.
    QCOMPARE(
        form->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Label2_\\d+$"))).size(),
        78);
    Click(form, "Label2_14");  // row 1, column 1
    QCOMPARE(form->findChild<QLabel*>("Label3_1")->palette().color(QPalette::Window),
             QColor(0, 0x80, 0x80));
    Click(form, "Label2_45");  // row 3, column 6: blue into station 2
    // Unchecking Check1_0 is saved as Options 01 = 0.
    form->findChild<QCheckBox*>("Check1_0")->setChecked(false);
    Click(form, "Command1");
    QVERIFY(!window->childForm(QStringLiteral("FormGenelSetup")));
    QCOMPARE(machine.IniValue("Options", "01"), std::string("0"));
    // Colours are written to the INI as decimal integers, and settings() holds the same text right
    // after the save.
    QCOMPARE(machine.IniValue("Options", "03"), std::string("8421376"));  // 808000
    QCOMPARE(machine.IniValue("Options", "05"), std::string("16711680"));
    QCOMPARE(machine.IniValue("Options", "02"), std::string("-2147483643"));
    QCOMPARE(machine.IniValue("Options", "21"), std::string("ENGLISH"));
    QCOMPARE(window->settings().Options[3], std::string("8421376"));

    // Cancel keeps what was saved.
    form = OpenSettings(*window);
    // A palette click followed by Cancel must not reach the file: Options 02 stays as saved above.
    Click(form, "Label2_0");
    Click(form, "Command2");
    QCOMPARE(machine.IniValue("Options", "02"), std::string("-2147483643"));
}

void SettingsWindowsTest::policyTabOnlyInTheZeyEdition_data() {
    QTest::addColumn<QString>("edition");
    QTest::addColumn<bool>("shown");
    // The edition is stored scrambled under Programci 02. Edition 1 shows the third tab, while 2
    // and empty hide it.
    QTest::newRow("ZEY") << "1" << true;
    QTest::newRow("Kovu Elektronik") << "2" << false;
    QTest::newRow("none") << "" << false;
}

void SettingsWindowsTest::policyTabOnlyInTheZeyEdition() {
    QFETCH(QString, edition);
    test::DesktopMachine machine("TURKCE");
    machine.Configure("Programci", "02", Scramble(edition.toStdString()));
    // Options 08 = 2 must check Option1_1, which fits the radio buttons standing for 1 to 3 in
    // order; clicking Option1_0 later writes 1 into Text2.
    machine.Configure("Options", "08", "2");
    auto window = machine.Start();
    QWidget* form = OpenSettings(*window);
    auto* tabs = form->findChild<QTabWidget*>("SSTab1");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Grafik"));
    QCOMPARE(tabs->currentIndex(), 0);
    QFETCH(bool, shown);
    // The tab count stays 3 in every edition, and only the policy tab's visibility changes.
    QCOMPARE(tabs->isTabVisible(2), shown);
    QVERIFY(form->findChild<QRadioButton*>("Option1_1")->isChecked());
    QVERIFY(form->findChild<QPlainTextEdit*>("Text1")->toPlainText().startsWith(
        QString::fromUtf8("DİKKKAT !!! BU SEÇENEKLERDE YAPACAĞINIZ DEĞİŞİKLİKLER SADECE")));
    tabs->setCurrentIndex(2);
    form->findChild<QRadioButton*>("Option1_0")->click();
    QCOMPARE(form->findChild<QLineEdit*>("Text2")->text(), QStringLiteral("1"));
}

void SettingsWindowsTest::policyOutsideOneToThree() {
    test::DesktopMachine machine("TURKCE");
    auto window = machine.Start();
    // The value is put straight into the settings in memory, so the form must show 9 as text and
    // leave every radio button unchecked.
    window->settings().Options[8] = "9";  // as if typed into the file behind the program's back
    QWidget* form = OpenSettings(*window);
    QVERIFY(form);
    QCOMPARE(form->findChild<QLineEdit*>("Text2")->text(), QStringLiteral("9"));
    for (const char* name : {"Option1_0", "Option1_1", "Option1_2"})
        QVERIFY2(!form->findChild<QRadioButton*>(name)->isChecked(), name);
}

void SettingsWindowsTest::savedPolicyZeroIsBackToThree() {
    test::DesktopMachine machine("TURKCE");
    auto window = machine.Start();
    QWidget* form = OpenSettings(*window);
    form->findChild<QLineEdit*>("Text2")->setText(QStringLiteral("0"));
    Click(form, "Command1");
    QCOMPARE(machine.IniValue("Options", "08"), std::string("0"));  // saved as typed
    QCOMPARE(window->settings().Options[8], std::string("3"));      // read back at once
    // extremesPolicy reads the value as a number. A saved 0 comes back as 3, and the reopened form
    // shows 3 too.
    QCOMPARE(window->settings().extremesPolicy(), 3);
    form = OpenSettings(*window);
    QCOMPARE(form->findChild<QLineEdit*>("Text2")->text(), QStringLiteral("3"));
}

void SettingsWindowsTest::passwordInSmallLettersOpensTheProgrammerOptions() {
    test::DesktopMachine machine("TURKCE");
    auto window = machine.Start();
    QWidget* settings = OpenSettings(*window);
    // Label6 opens the programmer options with their controls hidden and a separate password
    // window on top.
    Click(settings, "Label6");
    QWidget* options = window->childForm(QStringLiteral("FormProgramci"));
    QVERIFY(options);
    QVERIFY(!options->findChild<QWidget*>("Frame1")->isVisibleTo(options));
    Form3* password = PasswordWindow();
    QVERIFY(password);
    QCOMPARE(password->windowTitle(), QString::fromUtf8("Şifre Girişi"));
    // The password is typed in small letters. It must be accepted and raise ProgrammerLevel to 1,
    // which reveals Frame1 and Check2_0.
    QTest::keyClicks(password->findChild<QLineEdit*>("Text1"), QStringLiteral("80613lkpzn"));
    Click(password, "Command1");
    QCOMPARE(window->settings().ProgrammerLevel, 1);
    QVERIFY(options->findChild<QWidget*>("Frame1")->isVisibleTo(options));
    QVERIFY(options->findChild<QWidget*>("Check2_0")->isVisibleTo(options));

    Click(options, "Option1_0");
    QCOMPARE(options->findChild<QLineEdit*>("Text2")->text(), QStringLiteral("1"));
    options->findChild<QCheckBox*>("Check2_0")->setChecked(true);
    Click(options, "Command1");
    const std::string stored = machine.IniValue("Programci", "02");
    // For a 1-character value the stored text must differ from the plain value and be 4 characters
    // long, and Unscramble gives the plain value back.
    QVERIFY(stored != "1" && stored.size() == 4);  // scrambled
    QCOMPARE(Unscramble(stored), std::string("1"));
    QCOMPARE(Unscramble(machine.IniValue("Programci", "01")), std::string("1"));
    QCOMPARE(Unscramble(machine.IniValue("Programci", "03")), std::string(""));
}

void SettingsWindowsTest::wrongPasswordKeepsTheControlsHidden() {
    test::DesktopMachine machine("TURKCE");
    // Edition 2 is stored beforehand so the save at the end can show that it is kept.
    machine.Configure("Programci", "02", Scramble("2"));
    auto window = machine.Start();
    Click(OpenSettings(*window), "Label6");
    QWidget* options = window->childForm(QStringLiteral("FormProgramci"));
    Form3* password = PasswordWindow();
    QVERIFY(password);
    QTest::keyClicks(password->findChild<QLineEdit*>("Text1"), QStringLiteral("80613LKPZ"));
    Click(password, "Command1");
    QCOMPARE(window->settings().ProgrammerLevel, 0);
    // A wrong password shows no message box and leaves ProgrammerLevel at 0.
    QVERIFY(test::MessagesShown().isEmpty());
    QVERIFY(!options->findChild<QWidget*>("Frame1")->isVisibleTo(options));
    // Becoming active again does not ask once more.
    static_cast<MdiForm*>(options)->activated();
    QTRY_VERIFY(!PasswordWindow());
    // Saving rewrites the stored values unchanged.
    Click(options, "Command1");
    QCOMPARE(Unscramble(machine.IniValue("Programci", "02")), std::string("2"));
    // The edition read back still has the name that belongs to the stored value 2.
    QCOMPARE(window->settings().Edition, std::string("Kovu Elektronik"));
}

}  // namespace kovu3

// QTEST_MAIN builds the application the widgets need and runs every private slot. The moc include
// supplies the Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(kovu3::SettingsWindowsTest)
#include "settings_windows_test.moc"
