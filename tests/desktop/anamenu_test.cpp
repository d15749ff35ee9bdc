// The main window: menu captions and visibility per language, the work commands, the
// language switch, the logo, the programs it starts and the exit.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "desktop/desktop_machine.h"
#include "shell/startup.h"

namespace kovu3 {

// Each private slot is one test. A slot ending in _data fills the rows that Qt Test feeds, one at
// a time, to the slot of the same name without the suffix.
class AnamenuTest final : public QObject {
    Q_OBJECT

  private slots:
    void captionsPerLanguage_data();
    void captionsPerLanguage();
    void workCommands_data();
    void workCommands();
    void aWorkCommandReplacesAnOpenSelectionWindow();
    void languageSwitchIsSavedAtOnce();
    void logoWindow();
    void programsStartedOrExplained();
    void reportFiles();
    void exitBacksUpTheConfiguration();
    void badOptionsStillOpenTheSettings();
};

namespace {

// Title and Item find a menu or an action among the window's children by object name. The tests
// address every menu entry through these names.
QString Title(Anamenu& window, const char* menu) {
    return window.findChild<QMenu*>(menu)->title();
}
QAction* Item(Anamenu& window, const char* name) {
    return window.findChild<QAction*>(name);
}

}  // namespace

void AnamenuTest::captionsPerLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("topLevel");
    QTest::addColumn<QString>("kontrol");
    QTest::addColumn<QString>("languageMenu");
    QTest::addColumn<bool>("flumoShown");
    QTest::addColumn<QString>("checked");
    // The top-level captions end in fifteen spaces, so the expected titles append this padding.
    const QString pad(15, QLatin1Char(' '));
    QTest::newRow("Turkish") << "TURKCE" << QString::fromUtf8("İLETİŞİM / DA&TA") + pad
                             << QString::fromUtf8("DATA K&ONTROL VE BİRLEŞTİRME")
                             << QString::fromUtf8("Dİ&L / LANGUAGE") + pad << true << "Mnutrk";
    // English and Farsi share their captions and hide the Flumo items. They differ only in which
    // language item is checked.
    QTest::newRow("English") << "ENGLISH"
                             << "&COMMUNICATION / DATA" + pad << "&CONTROL / MERGE DATA"
                             << QString::fromUtf8("&LANGUAGE / DİL") + pad << false << "MnuIng";
    QTest::newRow("Farsi") << "FARSCA"
                           << "&COMMUNICATION / DATA" + pad << "&CONTROL / MERGE DATA"
                           << QString::fromUtf8("&LANGUAGE / DİL") + pad << false << "MnuFars";
    // A language the window does not know, such as DEUTSCH, keeps the design captions. The Flumo
    // items stay shown and none of the three language items is checked.
    QTest::newRow("none: design captions")
        << "DEUTSCH" << QString::fromUtf8("&İLETİŞİM  / DATA") + pad
        << QString::fromUtf8("DATA &BİRLEŞTİRME / KONTROL") << "LANGUAGE" + pad << true << "";
}

void AnamenuTest::captionsPerLanguage() {
    QFETCH(QString, language);
    // The machine writes Options/21 = language into Kovu3.ini before Start builds the window, so
    // the captions come from that setting.
    test::DesktopMachine machine(language.toUtf8().constData());
    auto window = machine.Start();
    QCOMPARE(window->windowTitle(), QStringLiteral("Kovu3"));
    QFETCH(QString, topLevel);
    QFETCH(QString, kontrol);
    QFETCH(QString, languageMenu);
    QFETCH(bool, flumoShown);
    QCOMPARE(Title(*window, "Mnu1"), topLevel);
    QCOMPARE(Item(*window, "MnuKontrol")->text(), kontrol);
    QCOMPARE(Title(*window, "Mnu4"), languageMenu);
    // The four Flumo-related items follow flumoShown, while help and the level-table item are
    // visible in every language.
    for (const char* name : {"MnuExcel2", "MnuFlumo", "MnuFlumoRun", "MnuAra1"})
        QVERIFY2(Item(*window, name)->isVisible() == flumoShown, name);
    QVERIFY(Item(*window, "MnuHelp")->isVisible());
    QVERIFY(Item(*window, "MnuExcel1")->isVisible());
    QFETCH(QString, checked);
    // Exactly the item named in "checked" is checked. For the unknown language "checked" is empty,
    // so all three must be unchecked.
    for (const char* name : {"Mnutrk", "MnuIng", "MnuFars"})
        QVERIFY2(Item(*window, name)->isChecked() == (checked == QLatin1String(name)), name);
    QCOMPARE(Item(*window, "MnuExit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    // The separators stand where the menu has them.
    QList<QAction*> items = window->findChild<QMenu*>("Mnu1")->actions();
    QCOMPARE(items.size(), 5);
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[1]->objectName(), QStringLiteral("gev1"));
}

void AnamenuTest::workCommands_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("title");
    // Each row gives the language, the menu item, the SelectedOperation it must store (the caption
    // with its &), the TargetWindow, and the title of the selection window, which is the caption
    // without the &.
    QTest::newRow("level table") << "ENGLISH"
                                 << "MnuExcel1"
                                 << "WATER &LEVEL TABLE IN EXCEL FORMAT"
                                 << "Form1"
                                 << "WATER LEVEL TABLE IN EXCEL FORMAT";
    QTest::newRow("control") << "TURKCE"
                             << "MnuKontrol" << QString::fromUtf8("DATA K&ONTROL VE BİRLEŞTİRME")
                             << "FormSec" << QString::fromUtf8("DATA KONTROL VE BİRLEŞTİRME");
    QTest::newRow("level-discharge")
        << "TURKCE"
        << "MnuExcel2" << QString::fromUtf8("EXCEL  FORMATINDA  SEVİYE-&DEBİ  TABLOSU  OLUŞTUR")
        << "Form1b" << QString::fromUtf8("EXCEL  FORMATINDA  SEVİYE-DEBİ  TABLOSU  OLUŞTUR");
    QTest::newRow("graph") << "FARSCA"
                           << "MnuGraf"
                           << "&GRAPHIC"
                           << "FormGraf"
                           << "GRAPHIC";
    QTest::newRow("Flumo export") << "TURKCE"
                                  << "MnuFlumo" << QString::fromUtf8("SEVİYELERİ  &FLUMO'YA  AKTAR")
                                  << "FrmLogo" << QString::fromUtf8("SEVİYELERİ  FLUMO'YA  AKTAR");
    // An empty language makes DesktopMachine write no Kovu3.ini at all, so the design captions in
    // Turkish appear.
    QTest::newRow("design caption") << ""
                                    << "MnuGraf" << QString::fromUtf8("&GRAFİK  ÇİZİMİ")
                                    << "FormGraf" << QString::fromUtf8("GRAFİK  ÇİZİMİ");
}

void AnamenuTest::workCommands() {
    QFETCH(QString, language);
    QFETCH(QString, item);
    test::DesktopMachine machine(language.toUtf8().constData());
    auto window = machine.Start();
    QFETCH(QString, operation);
    QFETCH(QString, target);
    QFETCH(QString, title);
    // Triggering the item stores the operation and target in the window's settings and opens the
    // selection window FormSec with the expected title.
    Item(*window, item.toUtf8().constData())->trigger();
    QCOMPARE(QString::fromStdString(window->settings().SelectedOperation), operation);
    QCOMPARE(QString::fromStdString(window->settings().TargetWindow), target);
    QWidget* selection = window->childForm(QStringLiteral("FormSec"));
    QVERIFY(selection);
    QCOMPARE(selection->windowTitle(), title);
    QVERIFY(!window->childForm(QStringLiteral("FrmLogo")));  // every command closes the logo
}

void AnamenuTest::aWorkCommandReplacesAnOpenSelectionWindow() {
    test::DesktopMachine machine("ENGLISH");
    auto window = machine.Start();
    Item(*window, "MnuKontrol")->trigger();
    // QPointer becomes null if the first FormSec is deleted, so the comparison below holds whether
    // the old window was deleted or only replaced.
    QPointer<QWidget> first = window->childForm(QStringLiteral("FormSec"));
    Item(*window, "MnuGraf")->trigger();
    QWidget* second = window->childForm(QStringLiteral("FormSec"));
    QVERIFY(second && second != first);
    QCOMPARE(second->windowTitle(), QStringLiteral("GRAPHIC"));
    int open = 0;
    // Only visible subwindows holding a FormSec are counted. A replaced one may linger hidden, but
    // exactly one must be shown.
    for (QMdiSubWindow* frame : window->mdiArea()->subWindowList())
        if (!frame->isHidden() && frame->widget()->objectName() == QLatin1String("FormSec")) ++open;
    QCOMPARE(open, 1);
}

void AnamenuTest::languageSwitchIsSavedAtOnce() {
    test::DesktopMachine machine("TURKCE");
    {
        auto window = machine.Start();
        Item(*window, "MnuIng")->trigger();
        // The choice is written to Options/21 as soon as the item is triggered, without waiting
        // for the exit command.
        QCOMPARE(machine.IniValue("Options", "21"), std::string("ENGLISH"));
        QVERIFY(!Item(*window, "MnuExcel2")->isVisible());
        QVERIFY(!Item(*window, "MnuFlumo")->isVisible());
        QVERIFY(Item(*window, "MnuIng")->isChecked() && !Item(*window, "Mnutrk")->isChecked());
        // Switching to English hides the Flumo items and changes the captions at once, without a
        // restart.
        QCOMPARE(Item(*window, "MnuExcAc")->text(), QStringLiteral("&OPEN EXCEL FILES"));
        Item(*window, "Mnutrk")->trigger();
        QVERIFY(Item(*window, "MnuExcel2")->isVisible());
        QVERIFY(Item(*window, "MnuFlumoRun")->isVisible());
        QCOMPARE(Item(*window, "MnuFlumoRun")->text(),
                 QString::fromUtf8("FLUMO &PROGRAMINI ÇALIŞTIR"));
        // Farsi also changes the calendar kind to 1 and the level-table template to
        // Sablon1_F.xlsx, beyond the captions.
        Item(*window, "MnuFars")->trigger();
        QCOMPARE(window->settings().calendar.CalendarKind, 1);
        QCOMPARE(window->settings().texts.LevelTableTemplate, std::string("Sablon1_F.xlsx"));
        // Closed without the exit command: the next start speaks Farsi all the same.
    }
    // A second window started on the same machine reads Kovu3.ini afresh. Farsi is checked there,
    // and the water year ends in month 6.
    auto next = machine.Start();
    QVERIFY(Item(*next, "MnuFars")->isChecked());
    QCOMPARE(Item(*next, "MnuKontrol")->text(), QStringLiteral("&CONTROL / MERGE DATA"));
    QCOMPARE(next->settings().calendar.WaterYearLastMonth, 6);
}

void AnamenuTest::logoWindow() {
    test::DesktopMachine machine("ENGLISH");
    // The version file ends in CR LF, and the logo title must show the number without the line
    // end.
    machine.folder.Write("program files/KOVU3/versionno.txt", "3.8.1\r\n");
    auto window = machine.Start();
    QWidget* logo = window->childForm(QStringLiteral("FrmLogo"));
    QVERIFY(logo);
    QCOMPARE(logo->windowTitle(), QStringLiteral("KOVU 3.8.1"));
    QCOMPARE(logo->findChild<QLabel*>("Label1")->text(), QStringLiteral("KOVU 3.8.1"));
    // A click on the empty background closes it; the menu brings it back.
    QTest::mouseClick(window->mdiArea()->viewport(), Qt::LeftButton, {},
                      window->mdiArea()->viewport()->rect().bottomRight() - QPoint(5, 5));
    QVERIFY(!window->childForm(QStringLiteral("FrmLogo")));
    Item(*window, "MnuLogo")->trigger();
    logo = window->childForm(QStringLiteral("FrmLogo"));
    QVERIFY(logo);
    // A click on the logo itself closes it as well.
    QTest::mouseClick(logo, Qt::LeftButton);
    QVERIFY(!window->childForm(QStringLiteral("FrmLogo")));

    test::DesktopMachine bare("TURKCE");  // no version file, no picture
    auto other = bare.Start();
    // Without a version file the title falls back to version 0.0.0.
    QCOMPARE(other->childForm(QStringLiteral("FrmLogo"))->windowTitle(),
             QStringLiteral("KOVU 0.0.0"));
}

void AnamenuTest::programsStartedOrExplained() {
    test::DesktopMachine machine("TURKCE");
    // Kovu3.ini names the help file with a backslash path relative to the program folder. The
    // launched argument must be the same file joined with a forward slash.
    machine.folder.Write("program files/KOVU3/Yardım/kovu3 kılavuz.pdf", "%PDF");
    machine.Configure("YARDIM DOSYALARI", "KOVU3", "Yardım\\kovu3 kılavuz.pdf");
    auto window = machine.Start();
    Item(*window, "MnuHelp")->trigger();
    // The launcher set up by DesktopMachine records only commands without an error, so exactly one
    // entry means xdg-open was asked to open the help file.
    QCOMPARE(machine.launched.size(), size_t(1));
    QCOMPARE(machine.launched[0].program, std::string("xdg-open"));
    QCOMPARE(machine.launched[0].arguments.at(0),
             (machine.environment.programFolder / "Yardım/kovu3 kılavuz.pdf").string());
    // Nothing configured: a message, and the program goes on.
    for (const char* item : {"MnuFlumoRun", "MnuRS232", "MnuHelpRamKart"}) {
        Item(*window, item)->trigger();
        QTRY_COMPARE(test::MessagesShown().size(), 1);
        test::CloseMessages();
    }
    QCOMPARE(machine.launched.size(), size_t(1));
    QVERIFY(window->isVisible());
}

void AnamenuTest::reportFiles() {
    test::DesktopMachine machine("ENGLISH");
    // Of the three files in Limdat, the list shows only the two workbooks; the .txt is not listed.
    machine.folder.Write("kök dizin/Limdat/S2004123-45678.xls", "old");
    machine.folder.Write("kök dizin/Limdat/Q2004123-45678.xlsx", "new");
    machine.folder.Write("kök dizin/Limdat/S2004123-45678.txt", "processed");
    auto window = machine.Start();
    Item(*window, "MnuExcAc")->trigger();
    QWidget* form = window->childForm(QStringLiteral("Form2"));
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Open excel report file"));
    auto* files = form->findChild<QListWidget*>("File3");
    QCOMPARE(files->count(), 2);
    QCOMPARE(form->findChild<QLabel*>("Label1")->text(),
             QString::fromStdString(window->settings().DataDirectory));

    files->setCurrentRow(0);  // Q2004123-45678.xlsx
    QTest::mouseClick(form->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    // Command1 hands the selected file to the launcher as DataDirectory followed by the file name.
    // This works because DataDirectory already ends in a slash.
    QCOMPARE(machine.launched.size(), size_t(1));
    QCOMPARE(machine.launched[0].arguments.at(0),
             window->settings().DataDirectory + "Q2004123-45678.xlsx");

    files->setCurrentRow(1);
    // Delete removes only the workbook: the .txt with the same stem stays, and the list shrinks to
    // one row.
    QTest::keyClick(files, Qt::Key_Delete);  // no question first
    QVERIFY(!fs::exists(machine.folder / "kök dizin/Limdat/S2004123-45678.xls"));
    QVERIFY(fs::exists(machine.folder / "kök dizin/Limdat/S2004123-45678.txt"));
    QCOMPARE(files->count(), 1);
    QCOMPARE(files->item(0)->text(), QStringLiteral("Q2004123-45678.xlsx"));
}

void AnamenuTest::exitBacksUpTheConfiguration() {
    test::DesktopMachine machine("TURKCE");
    machine.folder.Write("kök dizin/Limdat/#123_setupPar.txt", "printout");
    auto window = machine.Start();
    // The spy counts exitRequested signals, so the test can check the exit without the program
    // really ending.
    QSignalSpy exits(window.get(), &Anamenu::exitRequested);
    Item(*window, "MnuExit")->trigger();
    QCOMPARE(exits.count(), 1);
    // Exit deletes the #…_setupPar.txt printout, copies Kovu3.ini to Kovu3ini.bak in the system
    // root and closes the logo.
    QVERIFY(!fs::exists(machine.folder / "kök dizin/Limdat/#123_setupPar.txt"));
    QCOMPARE(machine.folder.Read("kök dizin/Kovu3ini.bak"),
             machine.folder.Read("program files/KOVU3/Kovu3.ini"));
    QVERIFY(!window->childForm(QStringLiteral("FrmLogo")));
}

void AnamenuTest::badOptionsStillOpenTheSettings() {
    test::DesktopMachine machine("TURKCE");
    // Options 01 to 04 are empty, 05 holds a colour word and 08 holds a letter. Even with these
    // values the settings form must open and show fallback values.
    for (const char* key : {"01", "02", "03", "04"}) machine.Configure("Options", key, "");
    machine.Configure("Options", "05", "kırmızı");
    machine.Configure("Options", "08", "x");
    auto window = machine.Start();
    Item(*window, "MnuGenelSetup")->trigger();
    QWidget* form = window->childForm(QStringLiteral("FormGenelSetup"));
    QVERIFY(form);
    QVERIFY(form->findChild<QCheckBox*>("Check1_0")->isChecked());
    QCOMPARE(form->findChild<QLineEdit*>("Text2")->text(), QStringLiteral("3"));
    QCOMPARE(form->findChild<QLabel*>("Label3_1")->palette().color(QPalette::Window),
             QColor(0, 0, 255));
    // Opened again, it is a new window with freshly loaded values.
    QPointer<QWidget> first = form;
    Item(*window, "MnuGenelSetup")->trigger();
    // QTRY_VERIFY keeps checking until the first form is either deleted (the QPointer becomes
    // null) or hidden.
    QTRY_VERIFY(!first || first->isHidden());
    QVERIFY(window->childForm(QStringLiteral("FormGenelSetup")));
}

}  // namespace kovu3

// QTEST_MAIN creates the application and runs every private slot. The .moc include supplies the
// meta-object code that Q_OBJECT needs for a class declared in a .cpp file.
QTEST_MAIN(kovu3::AnamenuTest)
#include "anamenu_test.moc"
