// The selection window over a simulated data folder: the lists and their order, the
// converted mark, a conversion by the action button, the Delete key, the setup panel and a
// corrected reading written back into its raw file.

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "processing/raw_data_corrections.h"
#include "selection_machine.h"

namespace kovu3 {

// QtTest runs each private slot as one test function. Each slot builds its own
// test::SelectionMachine over a simulated data folder and opens the selection window through a
// menu command.
class FormSecTest final : public QObject {
    Q_OBJECT

  private slots:
    void stationsFilesAndYearsAsTheFolderHasThem();
    void conversionMarksTheYear();
    void deleteKeyRemovesTheStationYearsProducts();
    void keysChooseAsAClickDoes();
    void setupPanelEditsOnlyLevelAndDate();
    void rawFileProblemsShowAsTheDecodingSays();
    void correctedReadingReachesTheRawFile();
    void pagingAsksBeforeDroppingCorrections();
    void rawFileDeletionAsksAndKeepsTheFile();
    void programmerPanelsFollowTheLevel();
    void exitWritesTheDataFolderBack();
    void questionsBeforeCorrectionsGoAndDuringARun();
    void theProgramsExitAsksForUnsavedCorrections();
};

namespace {

using test::Child;
using test::ClickEntry;
using test::Entries;

// The mark the year list appends to a year whose processed file exists; an unconverted year keeps
// only a trailing space, as in "2004 ".
const QString kConverted = QString::fromUtf8("Dönüşmüş");

}  // namespace

void FormSecTest::stationsFilesAndYearsAsTheFolderHasThem() {
    test::SelectionMachine day;
    // m and n share station, order and dates and differ only in kind. crossing runs from
    // 20/09/2004 into October 2004, so it spans two water years.
    const std::string m = day.Raw("12345678", 1, {1, 10, 2003}, {5, 10, 2003}, 'M');
    const std::string n = day.Raw("12345678", 1, {1, 10, 2003}, {5, 10, 2003}, 'N');
    const std::string crossing = day.Raw("12345678", 2, {20, 9, 2004}, {10, 10, 2004});
    day.Raw("22200001", 1, {1, 10, 2003}, {3, 10, 2003});
    // A copy of m whose name starts with 000 is left out of the station list.
    day.Write("00012345001.03M", day.Read(m));  // its first three characters read as 0
    day.Write("S2005123-45678.txt", "processed");
    day.NameStation("123-45678", "Test Deresi");

    FormSec* form = day.Open("MnuKontrol");
    QVERIFY(form);
    QCOMPARE(Entries(form, "ListIst"), (QStringList{"123-45678", "222-00001"}));
    // Text1 counts the two listed stations and Text2 their four raw files, without the 000 copy.
    // Once a station is chosen, Text2 falls to that station's three files.
    QCOMPARE(Child<QLineEdit>(form, "Text1")->text(), QStringLiteral("2"));
    QCOMPARE(Child<QLineEdit>(form, "Text2")->text(), QStringLiteral("4"));

    ClickEntry(form, "ListIst", 0);
    // The M files by year, then the N file of the same name.
    QCOMPARE(Entries(form, "ListOrjDos"), (QStringList{Q(m), Q(crossing), Q(n)}));
    QCOMPARE(Child<QLineEdit>(form, "Text2")->text(), QStringLiteral("3"));
    QCOMPARE(Child<QGroupBox>(form, "Frame5")->title(),
             QString::fromUtf8("İstasyon: 123-45678 Test Deresi"));
    // 20/09/2004 to 10/10/2004 adds 2004 and 2005; 2005 has its processed file.
    QCOMPARE(Entries(form, "ListSuYili"), (QStringList{"2004 ", "2005 " + kConverted}));
    // The action button stays disabled until a year is chosen.
    QVERIFY(!Child<QPushButton>(form, "CmdTamam")->isEnabled());

    ClickEntry(form, "ListSuYili", 0);
    QCOMPARE(Child<QPushButton>(form, "CmdTamam")->text(), QStringLiteral("Donustur"));
    QVERIFY(Child<QPushButton>(form, "CmdTamam")->isEnabled());
    // Label7 names the processed file of the chosen year.
    QCOMPARE(Child<QLabel>(form, "Label7")->text(), QStringLiteral("S2004123-45678.txt"));
    QVERIFY(Child<QListWidget>(form, "ListOrjDos")->isEnabled());
}

void FormSecTest::conversionMarksTheYear() {
    test::SelectionMachine day;
    // The two files cover 1 to 20 October 2003 and 21 October to 30 November 2003, which is 20 and
    // 41 days, all in water year 2004.
    day.Raw("12345678", 1, {1, 10, 2003}, {20, 10, 2003});
    day.Raw("12345678", 2, {21, 10, 2003}, {30, 11, 2003});
    FormSec* form = day.Open("MnuKontrol");
    QVERIFY(form);
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListSuYili", 0);

    // Only the largest value each bar reaches is kept, because the bars are checked after the run
    // has ended.
    int largest1 = 0, largest2 = 0;
    connect(Child<QProgressBar>(form, "ProgressBar1"), &QProgressBar::valueChanged, this,
            [&largest1](int value) { largest1 = std::max(largest1, value); });
    connect(Child<QProgressBar>(form, "ProgressBar2"), &QProgressBar::valueChanged, this,
            [&largest2](int value) { largest2 = std::max(largest2, value); });
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    QVERIFY(form->running());
    QVERIFY(!Child<QPushButton>(form, "CmdTamam")->isEnabled());
    // Nothing that changes the lists or the raw files works under the run; Exit asks.
    QVERIFY(!Child<QWidget>(form, "Frame5")->isEnabled());
    QVERIFY(!Child<QWidget>(form, "Frame8")->isEnabled());
    QVERIFY(!Child<QPushButton>(form, "Command2")->isEnabled());
    QVERIFY(Child<QPushButton>(form, "CmdVazgec")->isEnabled());
    QVERIFY(test::WaitForRun(form));

    QVERIFY(fs::exists(day.Data() / "S2004123-45678.txt"));
    QCOMPARE(Entries(form, "ListSuYili"), (QStringList{"2004 " + kConverted}));
    // Both bars must have passed 500 during the run.
    QVERIFY(largest1 > 500 && largest2 > 500);
    // The readings log of a window run lies in the program folder, the raw copy in Limdat.
    QVERIFY(fs::file_size(day.Program() / "List3.sil") > 0);
    QVERIFY(fs::exists(day.Data() / "Gecici.txt"));
    QListWidget* page = Child<QListWidget>(form, "List9");
    // 61 days of 147 lines give 8967 lines, all on one page, as Text12's 01/01 shows.
    QCOMPARE(page->count(), (20 + 41) * (144 + 3));  // readings and three lines per day record
    QVERIFY(page->item(0)->text().startsWith(QStringLiteral("01/10/2003 00:10 ")));
    QCOMPARE(Child<QLineEdit>(form, "Text12")->text(), QStringLiteral("Sayfa:01/01"));
    QVERIFY(Child<QPushButton>(form, "CmdVazgec")->isEnabled());
    // The control form: the monthly and the daily extremes of the processed file.
    QWidget* control = form->findChild<QWidget*>("Form6");
    // List2 holds four entries for each of the twelve months and opens with 10.
    QCOMPARE(Entries(control, "List2").size(), 12 * 4);
    QCOMPARE(Entries(control, "List2").first(), QStringLiteral("10"));
    // List5 holds four entries a day for 366 days, the length of a water year from October 2003 to
    // September 2004, which includes 29 February 2004.
    QCOMPARE(Entries(control, "List5").size(), 366 * 4);
    // Under the lists, how complete the new processed file is, in the interface's language.
    const QString completeness = Child<QPlainTextEdit>(control, "Completeness")->toPlainText();
    QVERIFY2(completeness.contains(QStringLiteral("123-45678")) &&
                 completeness.contains(QStringLiteral("beklenen")),
             qPrintable(completeness));
    QVERIFY(!control->isVisible());
    // Q on the year list brings back the hidden control form, and its Command1 hides it again.
    QTest::keyClick(Child<QListWidget>(form, "ListSuYili"), Qt::Key_Q);
    QVERIFY(control->isVisible());
    QTest::mouseClick(Child<QPushButton>(control, "Command1"), Qt::LeftButton);
    QVERIFY(!control->isVisible());

    // A converted year is deleted before it is converted again: the button only beeps.
    const auto written = fs::last_write_time(day.Data() / "S2004123-45678.txt");
    // Beeps are counted through the form's beeped signal. The unchanged write time shows that no
    // conversion touched the file.
    QSignalSpy beeps(form, &FormSec::beeped);
    ClickEntry(form, "ListSuYili", 0);
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    QCOMPARE(beeps.count(), 1);
    QVERIFY(!form->running());
    QCOMPARE(fs::last_write_time(day.Data() / "S2004123-45678.txt"), written);
}

void FormSecTest::deleteKeyRemovesTheStationYearsProducts() {
    test::SelectionMachine day;
    // One file from 20/09/2004 to 10/10/2004 gives the station the years 2004 and 2005, both
    // marked converted by the products written below.
    day.Raw("12345678", 1, {20, 9, 2004}, {10, 10, 2004});
    for (const char* name : {"S2004123-45678.txt", "S2004123-45678.xlsx", "Q2004123-45678.xlsx",
                             "S2005123-45678.txt", "S2004222-00001.txt"})
        day.Write(name, "product");
    FormSec* form = day.Open("MnuKontrol");
    ClickEntry(form, "ListIst", 0);
    QCOMPARE(Entries(form, "ListSuYili"),
             (QStringList{"2004 " + kConverted, "2005 " + kConverted}));
    ClickEntry(form, "ListSuYili", 0);
    QListWidget* years = Child<QListWidget>(form, "ListSuYili");
    // Delete on 2004 removes that year's S and Q products for this station only. The 2005 file and
    // the other station's 2004 file stay.
    QTest::keyClick(years, Qt::Key_Delete);
    for (const char* gone : {"S2004123-45678.txt", "S2004123-45678.xlsx", "Q2004123-45678.xlsx"})
        QVERIFY2(!fs::exists(day.Data() / gone), gone);
    for (const char* kept : {"S2005123-45678.txt", "S2004222-00001.txt"})
        QVERIFY2(fs::exists(day.Data() / kept), kept);
    QCOMPARE(Entries(form, "ListSuYili"), (QStringList{"2004 ", "2005 " + kConverted}));
    // The year stays chosen, now unconverted, so the button offers conversion again.
    QCOMPARE(years->currentRow(), 0);
    QCOMPARE(Child<QPushButton>(form, "CmdTamam")->text(), QStringLiteral("Donustur"));
    // Again on the year without products: nothing to delete, the lists are rebuilt.
    QTest::keyClick(years, Qt::Key_Delete);
    // A second Delete finds nothing to remove and rebuilds the list unchanged.
    QCOMPARE(Entries(form, "ListSuYili"), (QStringList{"2004 ", "2005 " + kConverted}));
}

void FormSecTest::keysChooseAsAClickDoes() {
    test::SelectionMachine day;
    day.Raw("12345678", 1, {20, 9, 2004}, {10, 10, 2004});
    day.Raw("22200001", 1, {20, 9, 2004}, {10, 10, 2004});
    FormSec* form = day.Open("MnuKontrol");
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListSuYili", 0);
    // The year moved to by a key is chosen: it is the year the button takes.
    QTest::keyClick(Child<QListWidget>(form, "ListSuYili"), Qt::Key_Down);
    // Key_Down from 2004 selects 2005, and Label7 follows just as it does for a click.
    QCOMPARE(Child<QLabel>(form, "Label7")->text(), QStringLiteral("S2005123-45678.txt"));
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    QVERIFY(test::WaitForRun(form));
    QVERIFY(fs::exists(day.Data() / "S2005123-45678.txt"));
    // Only the 2005 processed file appears, so the button took the year chosen by the key.
    QVERIFY(!fs::exists(day.Data() / "S2004123-45678.txt"));
    // The station moved to by a key lists its own raw files and years, and the button waits
    // for a year of it.
    QTest::keyClick(Child<QListWidget>(form, "ListIst"), Qt::Key_Down);
    // The second station's file carries 04 in its name from its start in September 2004.
    QCOMPARE(Entries(form, "ListOrjDos"), (QStringList{"22200001001.04M"}));
    QVERIFY(!Child<QPushButton>(form, "CmdTamam")->isEnabled());
    // A raw file moved to by a key is pressed: its single-file check is prepared.
    QTest::keyClick(Child<QListWidget>(form, "ListOrjDos"), Qt::Key_Down);
    // Key_Down on the raw-file list makes its only file current and prepares that file's check,
    // with the setup panel Frame2 open.
    QCOMPARE(form->currentRawFile(), std::string("22200001001.04M"));
    QCOMPARE(Child<QPushButton>(form, "CmdTamam")->text(), QStringLiteral("Data Kontrol"));
    QVERIFY(Child<QWidget>(form, "Frame2")->isVisible());
}

void FormSecTest::setupPanelEditsOnlyLevelAndDate() {
    test::SelectionMachine day;
    const std::string name = day.Raw("12345678", 1, {1, 10, 2003}, {5, 10, 2003});
    // The program window is started here so that its ProgrammerLevel can be set before the form
    // opens.
    day.window = day.machine.Start();
    day.window->settings().ProgrammerLevel = 2;  // the raw-data dump is the programmer's
    FormSec* form = day.Open("MnuKontrol");
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListOrjDos", 0);
    QWidget* panel = Child<QWidget>(form, "Frame2");
    QVERIFY(panel->isVisible());
    QCOMPARE(Child<QLineEdit>(panel, "TextSetup_1")->text(), QStringLiteral("123-45678"));
    // TextSetup_17 shows the water year 2004 for a setup made on 01/10/2003.
    QCOMPARE(Child<QLineEdit>(panel, "TextSetup_17")->text(), QStringLiteral("2004"));
    QCOMPARE(Child<QLineEdit>(panel, "TextSetup_4")->text(), QStringLiteral("01/10/2003 00:00"));
    QCOMPARE(Child<QPushButton>(form, "CmdTamam")->text(), QStringLiteral("Data Kontrol"));
    QPushButton* save = Child<QPushButton>(panel, "CmdSetupKaydet");
    // An edit of the station field leaves Save disabled; only the new setup date below enables it.
    QTest::keyClicks(Child<QLineEdit>(panel, "TextSetup_1"), "9");
    QVERIFY(!save->isEnabled());

    QLineEdit* date = Child<QLineEdit>(panel, "TextSetup_4");
    date->selectAll();
    QTest::keyClicks(date, "05/10/2005 14:30");
    QVERIFY(save->isEnabled());
    const std::string before = day.Read(name);
    QTest::mouseClick(save, Qt::LeftButton);
    const std::string after = day.Read(name);
    // After the save the first four bytes read ver4 in lower case. An untouched file starts with
    // VER4, as pagingAsksBeforeDroppingCorrections checks.
    QCOMPARE(QString::fromStdString(after.substr(0, 4)), QStringLiteral("ver4"));
    QVERIFY(fs::exists(day.Data() / "yedek" / name));
    // The copy under yedek holds the bytes from before the save.
    QCOMPARE(day.Read("yedek/" + name), before);
    QCOMPARE(Child<QLineEdit>(panel, "TextSetup_4")->text(), QStringLiteral("05/10/2005 14:30"));
    // Text8 appears after the save, and Save stays off until the next edit.
    QVERIFY(Child<QLabel>(panel, "Text8")->isVisible());
    QVERIFY(!save->isEnabled());

    // The printout and the dump open in the desktop's viewer.
    QTest::mouseClick(Child<QPushButton>(panel, "Command5"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(panel, "Command8"), Qt::LeftButton);
    // The machine records each launch instead of opening a viewer, and the last argument of each
    // launch is the file to show. These are the station's setupPar printout and the #-prefixed
    // dump of the raw file, which exists on disk.
    QCOMPARE(int(day.machine.launched.size()), 2);
    QCOMPARE(QString::fromStdString(day.machine.launched[0].arguments.back()),
             QString::fromStdString((day.Data() / "123-45678_setupPar.txt").string()));
    QCOMPARE(QString::fromStdString(day.machine.launched[1].arguments.back()),
             QString::fromStdString((day.Data() / ("#" + name + ".txt")).string()));
    QVERIFY(fs::exists(day.Data() / ("#" + name + ".txt")));
}

// A file of another version covers the setup panel with Text6 and lists its problem; a file
// whose first record is unknown beeps and says so in a critical message box.
void FormSecTest::rawFileProblemsShowAsTheDecodingSays() {
    test::SelectionMachine day;
    const std::string good = day.Raw("12345678", 1, {1, 10, 2003}, {5, 10, 2003});
    const std::string bytes = day.Read(good);
    const std::string otherVersion = "12345678002.03M";
    // The other-version file is a copy of a good file with its first four bytes replaced by VER3.
    day.Write(otherVersion, "VER3" + bytes.substr(4));
    sim::LoggerFileRecipe recipe;
    recipe.stationId = "12345678";
    recipe.order = 3;
    recipe.kind = sim::FileKind::Blok;
    recipe.setup = {{1, 10, 2003}, 0};
    recipe.firstRecord = {{1, 10, 2003}, 600};
    recipe.readingsUntil = {{5, 10, 2003}, 1440};
    // A Blok file whose header date is marked unknown.
    recipe.headerDateUnknown = true;
    const std::string unknownStart = sim::RawFileName(recipe);
    day.Write(unknownStart, sim::MakeRawFile(recipe, day.river));

    FormSec* form = day.Open("MnuKontrol");
    ClickEntry(form, "ListIst", 0);
    const QStringList files = Entries(form, "ListOrjDos");
    QSignalSpy beeps(form, &FormSec::beeped);
    QWidget* panel = Child<QWidget>(form, "Frame2");
    QLabel* text6 = Child<QLabel>(panel, "Text6");
    QListWidget* important = Child<QListWidget>(form, "ListOnemliHatalar");

    ClickEntry(form, "ListOrjDos", int(files.indexOf(Q(otherVersion))));
    QVERIFY(text6->isVisible());
    QCOMPARE(text6->text(), QString::fromUtf8("VER4'DEN FARKLI VERSİYONLU DATA DOSYALARINI BU "
                                              "PROGRAMLA OKUTAMAZSINIZ.."));
    QVERIFY(important->isVisible());
    QCOMPARE(Entries(form, "ListOnemliHatalar"), (QStringList{"Version Hatasi"}));
    // A version problem shows only in the panel and the important-errors list, with no message box
    // and no beep.
    QVERIFY(test::MessagesShown().isEmpty());
    QCOMPARE(beeps.count(), 0);

    // The unknown start instead beeps once, shows one critical message, and hides the Text6 left
    // over from the previous file.
    ClickEntry(form, "ListOrjDos", int(files.indexOf(Q(unknownStart))));
    QVERIFY(!text6->isVisible());
    QCOMPARE(beeps.count(), 1);
    QCOMPARE(test::MessagesShown(),
             (QStringList{QString::fromUtf8("Kayıt Tipi:Blok  ve İlk verinin zaman ve tarihi "
                                            "belirsiz.. İŞLEM YAPILAMAYACAK...")}));
    // The message is dismissed so that the next check starts with none shown.
    test::CloseMessages();

    ClickEntry(form, "ListOrjDos", int(files.indexOf(Q(good))));
    QVERIFY(!text6->isVisible());
    QVERIFY(!important->isVisible());
    QVERIFY(test::MessagesShown().isEmpty());
    // The good file shows neither problem and adds no beep.
    QCOMPARE(beeps.count(), 1);
}

void FormSecTest::correctedReadingReachesTheRawFile() {
    test::SelectionMachine day;
    const std::string name = day.Raw("12345678", 1, {1, 10, 2003}, {5, 10, 2003});
    FormSec* form = day.Open("MnuKontrol");
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListSuYili", 0);
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    // The year is converted first so that the later correction can be seen removing its processed
    // file and mark.
    QVERIFY(test::WaitForRun(form));
    QCOMPARE(Entries(form, "ListSuYili"), (QStringList{"2004 " + kConverted}));
    const std::string original = day.Read(name);

    // The single-file check of the raw file fills the page.
    ClickEntry(form, "ListOrjDos", 0);
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    QVERIFY(test::WaitForRun(form));
    QListWidget* page = Child<QListWidget>(form, "List9");
    QVERIFY(page->count() > 200);
    // Row 100 is checked to be a reading line before it is edited.
    const int row = 100;
    const std::string line = Std(page->item(row)->text());
    QCOMPARE(int(KindOfLogLine(line)), int(LogLineKind::Reading));
    // The position is 1-based, so one is taken off to index the file's bytes.
    const size_t position = SourceOfLogLine(line)->position - 1;

    ClickEntry(form, "List9", row);
    QLineEdit* value = Child<QLineEdit>(form, "Text5");
    QVERIFY(value->isVisible());
    // The value box shows the six characters that start at column 17 of the page line.
    QCOMPARE(value->text(), Q(line.substr(17, 6)));
    value->selectAll();
    QTest::keyClicks(value, "123");
    // Typing 123 makes the line show 000123 and end with the #Degisti mark.
    QVERIFY(page->item(row)->text().endsWith(QStringLiteral("#Degisti")));
    QCOMPARE(page->item(row)->text().mid(17, 6), QStringLiteral("000123"));
    QPushButton* save = Child<QPushButton>(form, "CmdDatDuzelt");
    QVERIFY(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // Saving turns the button off until another edit.
    QVERIFY(!save->isEnabled());

    const std::string corrected = day.Read(name);
    QCOMPARE(QString::fromStdString(corrected.substr(position, 6)), QStringLiteral("000123"));
    QCOMPARE(QString::fromStdString(corrected.substr(0, 4)), QStringLiteral("ver4"));
    QCOMPARE(day.Read("yedek/" + name), original);
    // Every byte that differs lies in the four-byte header or in the six value bytes, so the save
    // rewrote nothing else.
    for (size_t i = 0; i < original.size(); ++i)
        if (original[i] != corrected[i])
            QVERIFY2(i < 4 || (i >= position && i < position + 6), "a byte moved");
    // The year used the old value: its processed file is gone and it is no longer marked.
    QVERIFY(!fs::exists(day.Data() / "S2004123-45678.txt"));
    QCOMPARE(Entries(form, "ListSuYili"), (QStringList{"2004 "}));

    // A second correction on the same page goes in too: the first one is the file's now.
    const int next = row + 1;
    const size_t nextPosition = SourceOfLogLine(Std(page->item(next)->text()))->position - 1;
    ClickEntry(form, "List9", next);
    value->selectAll();
    QTest::keyClicks(value, "124");
    QTest::mouseClick(save, Qt::LeftButton);
    // No message appears, so the second save is not refused as a changed file, although the first
    // save changed the file.
    QVERIFY2(test::MessagesShown().isEmpty(), qPrintable(test::MessagesShown().join('\n')));
    QVERIFY(!save->isEnabled());
    QCOMPARE(QString::fromStdString(day.Read(name).substr(nextPosition, 6)),
             QStringLiteral("000124"));
    // The first correction survives the second save.
    QCOMPARE(QString::fromStdString(day.Read(name).substr(position, 6)), QStringLiteral("000123"));

    // The programmer panel brings the original back, asking first.
    day.window->settings().ProgrammerLevel = 1;
    // Choosing the raw file again at level 1 brings the programmer panel with CmdOrjinal.
    ClickEntry(form, "ListOrjDos", 0);
    QPushButton* restore = Child<QPushButton>(form, "CmdOrjinal");
    QVERIFY(restore->isVisible() && restore->isEnabled());
    // No comes first, then Yes. Each press asks with the file's name, and only Yes puts the
    // original bytes back.
    for (bool yes : {false, true}) {
        QTest::mouseClick(restore, Qt::LeftButton);
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(question);
        QVERIFY(question->text().contains(Q(name)));
        question->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        QCOMPARE(day.Read(name) == original, yes);
    }
}

void FormSecTest::pagingAsksBeforeDroppingCorrections() {
    test::SelectionMachine day;
    const std::string name = day.Raw("12345678", 1, {1, 10, 2003}, {5, 10, 2003});
    // Started early so that ListPageSize 300 is in place before the check fills the page.
    day.window = day.machine.Start();
    day.window->settings().ListPageSize = 300;
    FormSec* form = day.Open("MnuKontrol");
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListOrjDos", 0);
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    QVERIFY(test::WaitForRun(form));
    QListWidget* page = Child<QListWidget>(form, "List9");
    QLineEdit* indicator = Child<QLineEdit>(form, "Text12");
    QCOMPARE(page->count(), 300);
    QCOMPARE(indicator->text(), QStringLiteral("Sayfa:01/03"));  // 5 days of 147 lines
    QPushButton* previous = Child<QPushButton>(form, "Command9");
    QPushButton* next = Child<QPushButton>(form, "Command10");
    QSignalSpy beeps(form, &FormSec::beeped);
    // Previous on the first page beeps and stays on page 1.
    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(beeps.count(), 1);
    QCOMPARE(indicator->text(), QStringLiteral("Sayfa:01/03"));

    ClickEntry(form, "List9", 10);
    QTest::keyClicks(Child<QLineEdit>(form, "Text5"), "7");
    const QString edited = page->item(10)->text();
    QVERIFY(edited.endsWith(QStringLiteral("#Degisti")));
    // Another line picked: the unsaved correction keeps the save button.
    ClickEntry(form, "List9", 20);
    // Picking another line keeps the unsaved correction, so Save stays enabled.
    QVERIFY(Child<QPushButton>(form, "CmdDatDuzelt")->isEnabled());
    // The first Next is answered No and stays on page 1. The second is answered Yes and moves to
    // page 2, dropping the correction.
    for (bool leave : {false, true}) {
        QTest::mouseClick(next, Qt::LeftButton);
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(question);
        question->button(leave ? QMessageBox::Yes : QMessageBox::No)->click();
        QCOMPARE(indicator->text(),
                 leave ? QStringLiteral("Sayfa:02/03") : QStringLiteral("Sayfa:01/03"));
    }
    QVERIFY(!Child<QPushButton>(form, "CmdDatDuzelt")->isEnabled());
    QCOMPARE(page->count(), 300);
    // The first of these two presses reaches page 3; the second, beyond the last page, leaves it
    // there.
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);  // beyond the last page
    QCOMPARE(indicator->text(), QStringLiteral("Sayfa:03/03"));
    // 735 lines less two full pages of 300 leave 135 lines on the last page.
    QCOMPARE(page->count(), 5 * 147 - 600);
    // Nothing was saved, so no backup folder exists and the header is untouched.
    QVERIFY(!fs::exists(day.Data() / "yedek"));  // nothing was written
    QVERIFY(day.Read(name).substr(0, 4) == "VER4");
}

void FormSecTest::rawFileDeletionAsksAndKeepsTheFile() {
    test::SelectionMachine day;
    const std::string first = day.Raw("12345678", 1, {1, 10, 2003}, {5, 10, 2003});
    const std::string second = day.Raw("12345678", 2, {6, 10, 2003}, {9, 10, 2003});
    FormSec* form = day.Open("MnuKontrol");
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListOrjDos", 0);
    QListWidget* files = Child<QListWidget>(form, "ListOrjDos");
    QTest::keyClick(files, Qt::Key_Delete);  // below programmer level 1: nothing
    QVERIFY(test::MessagesShown().isEmpty());
    QVERIFY(fs::exists(day.Data() / first));
    test::CloseMessages();

    // At level 1 Delete asks, naming the file.
    day.window->settings().ProgrammerLevel = 1;
    QTest::keyClick(files, Qt::Key_Delete);
    auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(question);
    QVERIFY(question->text().contains(Q(first)));
    question->button(QMessageBox::No)->click();
    QVERIFY(fs::exists(day.Data() / first));

    QTest::keyClick(files, Qt::Key_Delete);
    question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(question);
    question->button(QMessageBox::Yes)->click();
    QVERIFY(!fs::exists(day.Data() / first));
    // Yes moves the file into yedek/silinen instead of erasing it. The list then holds only the
    // second file, with its first row current.
    QVERIFY(fs::exists(day.Data() / "yedek/silinen" / first));
    QCOMPARE(Entries(form, "ListOrjDos"), (QStringList{Q(second)}));
    QCOMPARE(files->currentRow(), 0);
}

void FormSecTest::programmerPanelsFollowTheLevel() {
    test::SelectionMachine day;
    day.Raw("12345678", 1, {1, 10, 2003}, {5, 10, 2003});
    struct Case {
        int level;
        bool frame3;
        bool rawData;
    };
    // Frame3 shows at levels 1 and 2, and a click on a raw file does not hide it at level 2.
    for (Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, true}}) {
        // The program window is started once and shared by the three cases. Each Open follows the
        // level set just before it.
        if (!day.window) day.window = day.machine.Start();
        day.window->settings().ProgrammerLevel = c.level;
        FormSec* form = day.Open("MnuKontrol");
        ClickEntry(form, "ListIst", 0);
        ClickEntry(form, "ListOrjDos", 0);
        QCOMPARE(Child<QWidget>(form, "Frame3")->isVisible(), c.frame3);
        // The last-record list shows at level 1 only.
        QCOMPARE(Child<QWidget>(form, "ListSonTarih")->isVisible(), c.level == 1);
        QCOMPARE(Child<QPushButton>(form, "Command8")->isVisible(), c.rawData);
        if (c.frame3) {
            QVERIFY(!Entries(form, "ListSonTarih").isEmpty());  // the last-record stamps
            // Command1 hides Frame3 again.
            QTest::mouseClick(Child<QPushButton>(form, "Command1"), Qt::LeftButton);
            QVERIFY(!Child<QWidget>(form, "Frame3")->isVisible());
        }
    }
}

void FormSecTest::exitWritesTheDataFolderBack() {
    test::SelectionMachine day;
    day.Raw("12345678", 1, {1, 10, 2003}, {5, 10, 2003});
    // The other folder's name has a non-ASCII letter and a space, and it holds no raw files.
    const fs::path other = day.machine.folder / "başka klasör";
    fs::create_directories(other);
    FormSec* form = day.Open("MnuExcel1");
    // MnuExcel1 opens the window with the raw-file list disabled.
    QVERIFY(!Child<QListWidget>(form, "ListOrjDos")->isEnabled());
    QCOMPARE(Entries(form, "ListIst"), (QStringList{"123-45678"}));
    form->ChooseDataFolder(Q(other.string()));
    QVERIFY(Entries(form, "ListIst").isEmpty());
    QTest::mouseClick(Child<QPushButton>(form, "CmdVazgec"), Qt::LeftButton);
    // CmdVazgec closes the window and opens no Form1 after it.
    QVERIFY(!day.window->childForm(QStringLiteral("FormSec")));
    QVERIFY(!day.window->childForm(QStringLiteral("Form1")));
    // The chosen folder reaches the ini's DataDirectory with a trailing slash.
    QCOMPARE(QString::fromStdString(day.machine.IniValue("Genel", "DataDirectory")),
             QString::fromStdString(other.string() + "/"));
    // The menus the window held are free again.
    QVERIFY(day.window->findChild<QMenu*>("Mnu1")->menuAction()->isEnabled());
}

void FormSecTest::questionsBeforeCorrectionsGoAndDuringARun() {
    test::SelectionMachine day;
    const std::string name = day.Raw("12345678", 1, {1, 10, 2003}, {5, 10, 2003});
    // A second station gives the station list another row to move to.
    day.Raw("22200001", 1, {1, 10, 2003}, {5, 10, 2003});
    FormSec* form = day.Open("MnuKontrol");
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListOrjDos", 0);
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    QVERIFY(test::WaitForRun(form));
    ClickEntry(form, "List9", 10);
    QTest::keyClicks(Child<QLineEdit>(form, "Text5"), "7");
    QListWidget* page = Child<QListWidget>(form, "List9");
    const QString edited = page->item(10)->text();

    // Another station would hide the page: asked first; No keeps everything as it was.
    for (bool yes : {false, true}) {
        // No keeps the first station, its raw files and the edited line. Yes moves to the second
        // station and drops the edit.
        ClickEntry(form, "ListIst", 1);
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(question);
        question->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        QCOMPARE(Child<QListWidget>(form, "ListIst")->currentRow(), yes ? 1 : 0);
        QCOMPARE(Entries(form, "ListOrjDos").first(),
                 yes ? QStringLiteral("22200001001.03M") : Q(name));
        QCOMPARE(page->item(10)->text() == edited, !yes);
    }

    // Exit during a run asks; Yes closes the window once the run has ended.
    ClickEntry(form, "ListSuYili", 0);
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    QVERIFY(form->running());
    QTest::mouseClick(Child<QPushButton>(form, "CmdVazgec"), Qt::LeftButton);
    auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(question);
    question->button(QMessageBox::Yes)->click();
    // After Yes the window stays while the run goes on.
    QVERIFY(day.window->childForm(QStringLiteral("FormSec")));
    // The window goes once the run ends, polled for up to 120000 ms. The second station's 2004
    // processed file shows that the run finished.
    QTRY_VERIFY_WITH_TIMEOUT(!day.window->childForm(QStringLiteral("FormSec")), 120000);
    QVERIFY(fs::exists(day.Data() / "S2004222-00001.txt"));
}

void FormSecTest::theProgramsExitAsksForUnsavedCorrections() {
    test::SelectionMachine day;
    day.Raw("12345678", 1, {1, 10, 2003}, {5, 10, 2003});
    auto correct = [&day] {
        FormSec* form = day.Open("MnuKontrol");
        ClickEntry(form, "ListIst", 0);
        ClickEntry(form, "ListOrjDos", 0);
        QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
        if (!test::WaitForRun(form)) return static_cast<FormSec*>(nullptr);
        ClickEntry(form, "List9", 10);
        QTest::keyClicks(Child<QLineEdit>(form, "Text5"), "7");
        return form;
    };
    FormSec* form = correct();
    QVERIFY(form);
    const QString edited = Child<QListWidget>(form, "List9")->item(10)->text();
    // exitRequested counts how often the main window asks for the program's end.
    QSignalSpy exits(day.window.get(), &Anamenu::exitRequested);

    // No: the window and its page stay, and the program's end is given up.
    day.window->runCommand("MnuExit");
    // MnuExit asks because of the unsaved correction.
    auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(question);
    question->button(QMessageBox::No)->click();
    QVERIFY(day.window->childForm(QStringLiteral("FormSec")));
    QCOMPARE(Child<QListWidget>(form, "List9")->item(10)->text(), edited);
    // Saving first lets CmdVazgec close the window without a question.
    QTest::mouseClick(Child<QPushButton>(form, "CmdDatDuzelt"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(form, "CmdVazgec"), Qt::LeftButton);
    QTRY_VERIFY(!day.window->childForm(QStringLiteral("FormSec")));
    // The short wait lets any queued signal arrive before the count is checked.
    QTest::qWait(50);
    QCOMPARE(exits.count(), 0);

    // Yes: the window goes, and the program ends as it was told to.
    form = correct();
    QVERIFY(form);
    day.window->runCommand("MnuExit");
    question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(question);
    question->button(QMessageBox::Yes)->click();
    // QTRY_COMPARE keeps the event loop running until the single request is seen.
    QTRY_COMPARE(exits.count(), 1);
    QVERIFY(!day.window->childForm(QStringLiteral("FormSec")));
}

}  // namespace kovu3

// QTEST_MAIN supplies main for FormSecTest. The .moc include compiles the meta-object code that
// Q_OBJECT needs for a class defined in this .cpp file.
QTEST_MAIN(kovu3::FormSecTest)
#include "form_sec_test.moc"
