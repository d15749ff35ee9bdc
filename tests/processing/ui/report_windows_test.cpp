// The selection window in the purposes that lead to a report: the level table (Form1), the
// level-discharge table with its rating curve (Form5, Form1b), the export to Flumo, the
// graph's plot list, and the calendar check before any of them.

#include <QCheckBox>
#include <QMessageBox>

#include "graph/ui/frm_gr_lis.h"
#include "loggersim/rating_curve_writer.h"
#include "processing/conversion.h"
#include "rawfile/additional_info.h"
#include "reports/ui/form1.h"
#include "reports/ui/form5.h"
#include "selection_machine.h"

namespace kovu3 {

// Each private slot is one QtTest case, run by QTEST_MAIN in declaration order; every case builds
// its own SelectionMachine, so no folder or window state carries over from one case to the next.
class ReportWindowsTest final : public QObject {
    Q_OBJECT

  private slots:
    void levelTableConvertsOnTheWayThenOpensTheWorkbook();
    void levelDischargeTableWithAChosenRatingCurve();
    void ratingCurveOfARawFile();
    void exportWritesTheFlumoFileAndStays();
    void graphAddsToThePlotListBeside();
    void calendarOfTheYearMustMatchTheInterface();
};

namespace {

using test::Child;
using test::ClickEntry;
using test::Entries;

// Puts the three workbook templates into the program folder so the table windows can fill them;
// overwrite_existing lets copy_file replace a template that is already there instead of failing.
void CopyTemplates(const test::SelectionMachine& day) {
    for (const char* name : {"Sablon1.xlsx", "Sablon2.xlsx", "Sablon1_E.xlsx"})
        fs::copy_file(test::BinaryFolder() / name, day.Program() / name,
                      fs::copy_options::overwrite_existing);
}

// Converts the station-year in the data folder, as an earlier run of the window would have.
void Convert(test::SelectionMachine& day, int year) {
    // Builds the request directly against the running window's settings, so day.window must
    // already be started; QVERIFY2 reports result.error as the failure text, and on failure it
    // returns from this helper only.
    ConversionRequest request;
    request.station = "123-45678";
    request.waterYear = year;
    request.rawFiles = {"12345678001.03M"};
    request.readingsLog = day.machine.folder / "log.sil";
    ConversionResult result = ConvertStationYear(request, day.window->settings());
    QVERIFY2(result.written, result.error.c_str());
}

// Empty QString when nothing was launched, so the comparison with the workbook path fails with a
// readable value instead of reading back() of an empty list.
QString LastLaunched(const test::SelectionMachine& day) {
    return day.machine.launched.empty()
               ? QString()
               : QString::fromStdString(day.machine.launched.back().arguments.back());
}

bool WaitForTable(TableWindow* window) {
    // The spy is attached before the click so that a tableWritten emitted during the click is
    // still counted.
    QSignalSpy written(window, &TableWindow::tableWritten);
    QTest::mouseClick(Child<QPushButton>(window, "Command1"), Qt::LeftButton);
    // Waits at most 120000 ms, two minutes, and returns false if the table was never written.
    return written.wait(120000);
}

}  // namespace

void ReportWindowsTest::levelTableConvertsOnTheWayThenOpensTheWorkbook() {
    test::SelectionMachine day;
    day.Raw("12345678", 1, {1, 10, 2003}, {10, 10, 2003});
    CopyTemplates(day);
    FormSec* form = day.Open("MnuExcel1");
    // For this purpose only a station and a water year are picked; the raw-file list stays
    // disabled.
    QVERIFY(!Child<QListWidget>(form, "ListOrjDos")->isEnabled());
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListSuYili", 0);
    QCOMPARE(Child<QPushButton>(form, "CmdTamam")->text(), QString::fromUtf8("Başla"));
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    // The year is not converted yet, so the button starts a run on the selection window that
    // writes the processed text file before the table window opens.
    QVERIFY(test::WaitForRun(form));
    QVERIFY(fs::exists(day.Data() / "S2004123-45678.txt"));
    QTRY_VERIFY(!day.window->childForm(QStringLiteral("FormSec")));

    auto* table = qobject_cast<TableWindow*>(day.window->childForm(QStringLiteral("Form1")));
    QVERIFY(table);
    // The water year 2004 spans 01/10/2003 to 30/09/2004, which matches a raw file starting on 1
    // October 2003.
    QCOMPARE(Child<QLineEdit>(table, "Text1")->text(), QStringLiteral("01/10/2003"));
    QCOMPARE(Child<QLineEdit>(table, "Text2")->text(), QStringLiteral("30/09/2004"));
    Child<QCheckBox>(table, "Check1")->click();
    // Ticking Check1 disables the start date box, as the assertion here checks.
    QVERIFY(!Child<QLineEdit>(table, "Text1")->isEnabled());
    QVERIFY(WaitForTable(table));
    const fs::path workbook = day.Data() / "S2004123-45678.xlsx";
    QVERIFY(fs::exists(workbook));
    // The workbook is opened by launching with its path as the last argument, which LastLaunched
    // reads back.
    QCOMPARE(LastLaunched(day), QString::fromStdString(workbook.string()));
    QTRY_VERIFY(!day.window->childForm(QStringLiteral("Form1")));

    // A converted year goes to the table window at once.
    form = day.Open("MnuExcel1");
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListSuYili", 0);
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    // With the processed file now present no run starts, and Form1 opens straight away.
    QVERIFY(!form->running());
    QTRY_VERIFY(day.window->childForm(QStringLiteral("Form1")));

    // Exit of the selection window leaves the work command: the table window goes too.
    form = day.Open("MnuExcel1");
    QVERIFY(day.window->childForm(QStringLiteral("Form1")));
    // Cancel closes the selection window and, with it, the table window opened from it.
    QTest::mouseClick(Child<QPushButton>(form, "CmdVazgec"), Qt::LeftButton);
    QTRY_VERIFY(!day.window->childForm(QStringLiteral("FormSec")));
    QTRY_VERIFY(!day.window->childForm(QStringLiteral("Form1")));
}

void ReportWindowsTest::levelDischargeTableWithAChosenRatingCurve() {
    test::SelectionMachine day;
    day.Raw("12345678", 1, {1, 10, 2003}, {10, 10, 2003});
    CopyTemplates(day);
    const fs::path curves = day.machine.folder / "anahtar eğrileri";
    fs::create_directories(curves);
    // An empty string from WriteFileReplacing means the write succeeded.
    QVERIFY(WriteFileReplacing(curves / "E12345678.dat", sim::MakeRatingCurve({})).empty());
    QVERIFY(WriteFileReplacing(curves / "e22200001.DAT", sim::MakeRatingCurve({})).empty());
    QVERIFY(WriteFileReplacing(curves / "notlar.txt", "not a rating curve").empty());
    day.machine.Configure("Genel", "AnahtarDirectory", curves.string());

    FormSec* form = day.Open("MnuExcel2");
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListSuYili", 0);
    QPushButton* choose = Child<QPushButton>(form, "Command2");
    QVERIFY(choose->isVisible() && choose->isEnabled());
    QTest::mouseClick(choose, Qt::LeftButton);
    auto* form5 = form->findChild<Form5*>();
    QVERIFY(form5);
    // Only .dat files are listed, whatever the case of their extension; notlar.txt is left out.
    QCOMPARE(Entries(form5, "File1"), (QStringList{"E12345678.dat", "e22200001.DAT"}));
    // Command2 stays disabled until a curve is selected in the list.
    QVERIFY(!Child<QPushButton>(form5, "Command2")->isEnabled());
    ClickEntry(form5, "File1", 0);
    QTest::mouseClick(Child<QPushButton>(form5, "Command2"), Qt::LeftButton);
    const QString chosen = QString::fromStdString((curves / "E12345678.dat").string());
    QCOMPARE(QString::fromStdString(form->ratingCurvePath()), chosen);
    QCOMPARE(Child<QLineEdit>(form, "Text7")->text(), chosen);
    // The chosen directory is stored in the settings with a trailing slash added.
    QCOMPARE(QString::fromStdString(day.machine.IniValue("Genel", "AnahtarDirectory")),
             QString::fromStdString(curves.string() + "/"));

    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    QVERIFY(test::WaitForRun(form));
    // This purpose opens Form1b, which carries the chosen curve in its own Text7.
    QTRY_VERIFY(day.window->childForm(QStringLiteral("Form1b")));
    auto* table = qobject_cast<TableWindow*>(day.window->childForm(QStringLiteral("Form1b")));
    QCOMPARE(Child<QLineEdit>(table, "Text7")->text(), chosen);
    QVERIFY(WaitForTable(table));
    QVERIFY(fs::exists(day.Data() / "Q2004123-45678.xlsx"));

    // Without a rating curve the table only beeps and marks the box.
    form = day.Open("MnuExcel2");
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListSuYili", 0);
    QTest::mouseClick(Child<QPushButton>(form, "Command2"), Qt::LeftButton);
    form5 = form->findChild<Form5*>();
    // Command1 leaves Form5 without a choice, so no rating curve path is set.
    QTest::mouseClick(Child<QPushButton>(form5, "Command1"), Qt::LeftButton);
    QVERIFY(form->ratingCurvePath().empty());
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    QTRY_VERIFY(day.window->childForm(QStringLiteral("Form1b")));
    table = qobject_cast<TableWindow*>(day.window->childForm(QStringLiteral("Form1b")));
    QSignalSpy beeps(table, &TableWindow::beeped);
    QTest::mouseClick(Child<QPushButton>(table, "Command1"), Qt::LeftButton);
    QCOMPARE(beeps.count(), 1);
    // With no curve, Command1 emits beeped once, fills Text7 with the marks and starts no run.
    QCOMPARE(Child<QLineEdit>(table, "Text7")->text(), QStringLiteral("!!!!!!!!!"));
    QVERIFY(!table->running());
}

void ReportWindowsTest::ratingCurveOfARawFile() {
    test::SelectionMachine day;
    const std::string raw = day.Raw("12345678", 1, {1, 10, 2003}, {10, 10, 2003});
    const fs::path curves = day.machine.folder / "eğriler";
    fs::create_directories(curves);
    QVERIFY(WriteFileReplacing(curves / "E12345678.dat", sim::MakeRatingCurve({})).empty());
    day.machine.Configure("Genel", "AnahtarDirectory", curves.string());
    // MnuKontrol works on raw files, so ListOrjDos is used here and Text7 starts empty.
    FormSec* form = day.Open("MnuKontrol");
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListOrjDos", 0);
    QLineEdit* path = Child<QLineEdit>(form, "Text7");
    QVERIFY(path->text().isEmpty());
    QTest::mouseClick(Child<QPushButton>(form, "Command2"), Qt::LeftButton);
    auto* form5 = form->findChild<Form5*>();
    ClickEntry(form5, "File1", 0);
    QTest::mouseClick(Child<QPushButton>(form5, "Command2"), Qt::LeftButton);
    const std::string chosen = (curves / "E12345678.dat").string();
    QCOMPARE(path->text(), QString::fromStdString(chosen));
    // The chosen curve is also stored in the raw file's additional info under AnahtarDirectory,
    // keyed by the raw file name and the data folder.
    QCOMPARE(QString::fromStdString(ReadAdditionalInfo("AnahtarDirectory", raw, day.Data())),
             QString::fromStdString(chosen));
    // Chosen again later, the raw file brings its rating curve along.
    ClickEntry(form, "ListOrjDos", 0);
    // Selecting the raw file again reads that stored path back into Text7.
    QCOMPARE(path->text(), QString::fromStdString(chosen));
    // Delete in the box: the raw file forgets it.
    QTest::keyClick(path, Qt::Key_Delete);
    QVERIFY(path->text().isEmpty());
    QVERIFY(form->ratingCurvePath().empty());
    QCOMPARE(QString::fromStdString(ReadAdditionalInfo("AnahtarDirectory", raw, day.Data())),
             QString());
}

void ReportWindowsTest::exportWritesTheFlumoFileAndStays() {
    test::SelectionMachine day;
    day.Raw("12345678", 1, {1, 10, 2003}, {10, 10, 2003});
    day.Raw("12345678", 2, {1, 10, 2004}, {10, 10, 2004});
    // The window is started before Convert because Convert reads its settings.
    day.window = day.machine.Start();
    // Only the first water year is converted; the second raw file's year stays without a processed
    // file.
    Convert(day, 2004);
    FormSec* form = day.Open("MnuFlumo");
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListSuYili", 0);
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    // The export file name carries a two-digit year, so water year 2004 gives H04.
    const fs::path flumo = day.Data() / "H04123-45678.DAT";
    QVERIFY(fs::exists(flumo));
    QVERIFY(test::MessagesShown().contains(QString::fromUtf8("Seviyeler %1 Dosyasına yazıldı..")
                                               .arg(QString::fromStdString(flumo.string()))));
    test::CloseMessages();
    // After the success message the selection window stays open for another export.
    QCOMPARE(day.window->childForm(QStringLiteral("FormSec")), form);

    // A year without its processed file is refused, nothing is written.
    ClickEntry(form, "ListSuYili", 1);
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    QVERIFY(!fs::exists(day.Data() / "H05123-45678.DAT"));
    // The refusal shows exactly one message and writes no H05 file.
    QCOMPARE(test::MessagesShown().size(), 1);
    test::CloseMessages();
    QTest::mouseClick(Child<QPushButton>(form, "CmdVazgec"), Qt::LeftButton);
    // Cancel here does not leave an FrmLogo child open.
    QVERIFY(!day.window->childForm(QStringLiteral("FrmLogo")));
}

void ReportWindowsTest::graphAddsToThePlotListBeside() {
    test::SelectionMachine day;
    day.Raw("12345678", 1, {1, 10, 2003}, {10, 10, 2003});
    FormSec* form = day.Open("MnuGraf");
    // Opening the graph purpose also opens the plot list FrmGrLis beside the selection window.
    auto* plotList = qobject_cast<FrmGrLis*>(day.window->childForm(QStringLiteral("FrmGrLis")));
    QVERIFY(plotList);
    QVERIFY(!Child<QListWidget>(form, "ListOrjDos")->isEnabled());
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListSuYili", 0);
    QCOMPARE(Child<QPushButton>(form, "CmdTamam")->text(), QStringLiteral("Ekle"));
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    QCOMPARE(Entries(plotList, "List1"), (QStringList{"S2004123-45678.txt"}));
    // Adding only lists the processed file name; no conversion happens yet.
    QVERIFY(!fs::exists(day.Data() / "S2004123-45678.txt"));  // converted when drawn
    // The path is DataDirectory plus the file name joined as strings, so DataDirectory must
    // already end with a separator.
    QCOMPARE(QString::fromStdString(form->processedFilePath()),
             QString::fromStdString(day.window->settings().DataDirectory + "S2004123-45678.txt"));
    // Drawing converts the station-year on the selection window's run, with its progress
    // bar, then closes the selection and opens the graph.
    QTest::mouseClick(Child<QPushButton>(plotList, "Command2"), Qt::LeftButton);
    // Command2 of the plot list starts the conversion on the selection window, shows its progress
    // bar and disables itself while the run goes on.
    QVERIFY(form->running());
    QVERIFY(Child<QProgressBar>(form, "ProgressBar1")->isVisible());
    QVERIFY(!Child<QPushButton>(plotList, "Command2")->isEnabled());
    // Conversion may take up to two minutes, as in WaitForTable.
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(day.Data() / "S2004123-45678.txt"), 120000);
    QTRY_VERIFY(!day.window->childForm(QStringLiteral("FormSec")));
    QTRY_VERIFY(day.window->childForm(QStringLiteral("FormGraf")));

    // Closing the selection window without drawing opens no graph.
    day.window->closeChildForm(QStringLiteral("FormGraf"));
    form = day.Open("MnuGraf");
    ClickEntry(form, "ListIst", 0);
    ClickEntry(form, "ListSuYili", 0);
    QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
    // Closing through the close box, not through drawing, closes the plot list as well and opens
    // no graph.
    day.window->closeChildForm(QStringLiteral("FormSec"));  // its close box
    QTRY_VERIFY(!day.window->childForm(QStringLiteral("FormSec")));
    QTRY_VERIFY(!day.window->childForm(QStringLiteral("FrmGrLis")));
    QVERIFY(!day.window->childForm(QStringLiteral("FormGraf")));
}

void ReportWindowsTest::calendarOfTheYearMustMatchTheInterface() {
    // A logger set up with a Persian date (stored year 620 is 1382), read with the Turkish
    // interface: its water year is a Persian one.
    test::SelectionMachine day;
    const std::string name = day.Raw("12345678", 1, {1, 10, 2003}, {10, 10, 2003});
    std::string bytes = day.Read(name);
    // Replaces three characters at offset 28 + 3 * 4 = 40 of the raw file's text.
    bytes.replace(28 + 3 * 4, 3, "992");  // the setup year, parameter 5
    day.Write(name, bytes);
    for (const char* item : {"MnuExcel1", "MnuFlumo", "MnuKontrol"}) {
        FormSec* form = day.Open(item);
        ClickEntry(form, "ListIst", 0);
        // The raw file yields exactly one water year, and it is below 1900, so it is not a
        // Gregorian year.
        QCOMPARE(Entries(form, "ListSuYili").size(), 1);
        const int year = Entries(form, "ListSuYili").first().toInt();
        QVERIFY(year < 1900);
        ClickEntry(form, "ListSuYili", 0);
        QTest::mouseClick(Child<QPushButton>(form, "CmdTamam"), Qt::LeftButton);
        // The refusal is detected from the message text, and every message is then closed before
        // the next menu item.
        const bool refused = test::MessagesShown().contains(
            QString::fromUtf8("Seçtiğiniz dil ile dosya birbileri ile uyuşmuyor..."));
        test::CloseMessages();
        // The conversion itself does not ask.
        QCOMPARE(refused, QString::fromLatin1(item) != QLatin1String("MnuKontrol"));
        QVERIFY(test::WaitForRun(form));
        // The processed file with the calendar's year in its name exists only when the run was not
        // refused.
        QCOMPARE(fs::exists(day.Data() / ("S" + std::to_string(year) + "123-45678.txt")), !refused);
    }
}

}  // namespace kovu3

// QTEST_MAIN supplies main() and runs the slots; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(kovu3::ReportWindowsTest)
#include "report_windows_test.moc"
