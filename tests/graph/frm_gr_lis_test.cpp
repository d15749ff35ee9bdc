// The plot list: adding, refusing, removing, clearing, drawing with conversions of the
// station-years that have no processed file yet, and closing.

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "graph/ui/frm_gr_lis.h"
#include "graph_fixture.h"
#include "support/message_boxes.h"

namespace kovu3 {

// Cases for the plot list form. It keeps three parallel lists: List1 holds file names, while List2
// and List3 hold the second and third arguments of AddPlotEntry.
class FrmGrLisTest final : public QObject {
    Q_OBJECT

  private slots:
    void captionsPerLanguage_data();
    void captionsPerLanguage();
    void addingTheSameStationYearTwiceBeepsOnce();
    void aFifthEntryIsRefusedWithAMessage();
    void removingTheOnlyRowOrClearingDisablesBoth();
    void drawConvertsOnlyTheMissingStationYears();
    void drawAfterRemovingARowConvertsTheRemainingRows();
    void closingWithoutDrawingOpensNoGraph();
};

namespace {

QListWidget* List(FrmGrLis& form, const char* name) {
    return form.findChild<QListWidget*>(name);
}
QPushButton* Button(FrmGrLis& form, const char* name) {
    return form.findChild<QPushButton*>(name);
}
// Returns the item texts in row order, so comparisons also check the order of the rows.
QStringList Rows(QListWidget* list) {
    QStringList rows;
    for (int row = 0; row < list->count(); ++row) rows << list->item(row)->text();
    return rows;
}

// Records one call to the conversion runner: the file name with its station and year rows.
struct Conversion {
    std::string name;
    int station;
    int year;
};

}  // namespace

// QTest runs captionsPerLanguage once for each row, with its language and the captions expected in
// it.
void FrmGrLisTest::captionsPerLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QString>("clear");
    QTest::newRow("Turkish") << "TURKCE"
                             << "Liste" << QString::fromUtf8("Çiz") << "Liste kutusunu temizle";
    QTest::newRow("English") << "ENGLISH"
                             << "List"
                             << "Draw"
                             << "Clear listbox";
}

void FrmGrLisTest::captionsPerLanguage() {
    QFETCH(QString, language);
    test::GraphFixture fixture(language.toUtf8().constData());
    FrmGrLis form(fixture.settings);
    QFETCH(QString, title);
    QFETCH(QString, draw);
    QFETCH(QString, clear);
    QCOMPARE(form.windowTitle(), title);
    QCOMPARE(Button(form, "Command2")->text(), draw);
    QCOMPARE(Button(form, "Command1")->text(), clear);
    // With an empty list, both clearing and drawing are disabled.
    QVERIFY(!Button(form, "Command1")->isEnabled());
    QVERIFY(!Button(form, "Command2")->isEnabled());
}

void FrmGrLisTest::addingTheSameStationYearTwiceBeepsOnce() {
    test::GraphFixture fixture;
    FrmGrLis form(fixture.settings);
    QSignalSpy beeps(&form, &FrmGrLis::beeped);
    QVERIFY(form.AddPlotEntry("S2004123-45678.txt", 0, 1));
    // An entry with the same file name and rows is refused with a beep, while the same station in
    // another year is accepted.
    QVERIFY(!form.AddPlotEntry("S2004123-45678.txt", 0, 1));
    QVERIFY(form.AddPlotEntry("S2003123-45678.txt", 0, 0));
    QCOMPARE(beeps.count(), 1);
    QCOMPARE(Rows(List(form, "List1")), QStringList({"S2004123-45678.txt", "S2003123-45678.txt"}));
    QCOMPARE(Rows(List(form, "List2")), QStringList({"0", "0"}));
    QCOMPARE(Rows(List(form, "List3")), QStringList({"1", "0"}));
    // The processed path is the data folder joined with the most recently added file name.
    QCOMPARE(form.ProcessedFilePath(), fixture.settings.DataDirectory + "S2003123-45678.txt");
    QVERIFY(Button(form, "Command1")->isEnabled());
    QVERIFY(Button(form, "Command2")->isEnabled());
}

void FrmGrLisTest::aFifthEntryIsRefusedWithAMessage() {
    test::GraphFixture fixture("ENGLISH");
    FrmGrLis form(fixture.settings);
    form.show();
    for (int station = 1; station <= 4; ++station)
        QVERIFY(form.AddPlotEntry("S2004123-4567" + std::to_string(station) + ".txt", station, 0));
    QVERIFY(!form.AddPlotEntry("S2004123-45675.txt", 5, 0));
    QCOMPARE(List(form, "List1")->count(), 4);
    QCOMPARE(test::MessagesShown(),
             QStringList({"The graph draws at most 4 station-years together."}));
    // Dismissing the message leaves none open for later cases.
    test::CloseMessages();
}

void FrmGrLisTest::removingTheOnlyRowOrClearingDisablesBoth() {
    test::GraphFixture fixture;
    FrmGrLis form(fixture.settings);
    form.show();
    form.AddPlotEntry("S2004123-45678.txt", 0, 0);
    QListWidget* list1 = List(form, "List1");
    // A view takes a double click only after the press of the first click.
    const QPoint row = list1->visualItemRect(list1->item(0)).center();
    QTest::mouseClick(list1->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list1->viewport(), Qt::LeftButton, {}, row);
    // Removing a row clears it from all three parallel lists together.
    QCOMPARE(list1->count(), 0);
    QCOMPARE(List(form, "List2")->count(), 0);
    QVERIFY(!Button(form, "Command1")->isEnabled());
    QVERIFY(!Button(form, "Command2")->isEnabled());

    form.AddPlotEntry("S2004123-45678.txt", 0, 0);
    form.AddPlotEntry("S2004123-45679.txt", 1, 0);
    // The spy starts after the rows are added, so only the clearing is counted. Clearing must
    // empty the path and announce that exactly once.
    QSignalSpy paths(&form, &FrmGrLis::processedFilePathChanged);
    QTest::mouseClick(Button(form, "Command1"), Qt::LeftButton);
    QCOMPARE(list1->count(), 0);
    QCOMPARE(List(form, "List3")->count(), 0);
    QCOMPARE(form.ProcessedFilePath(), std::string());
    QCOMPARE(paths.count(), 1);
    QVERIFY(!Button(form, "Command1")->isEnabled());
    QVERIFY(!Button(form, "Command2")->isEnabled());
}

void FrmGrLisTest::drawConvertsOnlyTheMissingStationYears() {
    // The default conversion, from the raw files of the data folder.
    test::GraphFixture fixture;
    std::string a = fixture.Raw("12345678", {1, 10, 2003}, {4, 10, 2003});
    fixture.Raw("12345679", {2, 10, 2003}, {5, 10, 2003});
    const std::string first = fixture.Convert("123-45678", 2004, {a});
    const auto firstWritten = std::filesystem::last_write_time(fixture.data / first);
    const std::string second = "S2004123-45679.txt";
    // The first station-year is converted beforehand. The second exists only as a raw file, so
    // only it needs converting.
    QVERIFY(!std::filesystem::exists(fixture.data / second));

    auto* form = new FrmGrLis(fixture.settings);
    // Drawing closes the form, and WA_DeleteOnClose then deletes it. That is why it is created
    // with new and never deleted here.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    form->AddPlotEntry(first, 0, 0);
    form->AddPlotEntry(second, 1, 0);
    QSignalSpy drawn(form, &FrmGrLis::drawRequested);
    QSignalSpy closed(form, &FrmGrLis::closed);
    QString lastPath;
    connect(form, &FrmGrLis::processedFilePathChanged, this,
            [&](const QString& path) { lastPath = path; });
    QTest::mouseClick(Button(*form, "Command2"), Qt::LeftButton);

    QVERIFY(std::filesystem::exists(fixture.data / second));
    // An unchanged write time shows that the converted first file was not converted again.
    QCOMPARE(std::filesystem::last_write_time(fixture.data / first), firstWritten);
    QCOMPARE(drawn.count(), 1);
    // drawRequested carries all file names in list order, and closing follows the draw.
    QCOMPARE(drawn.at(0).at(0).toStringList(), QStringList({Q(first), Q(second)}));
    QCOMPARE(closed.count(), 1);
    // The path names the last entry, so the selection window opens the graph.
    QCOMPARE(lastPath, Q(fixture.settings.DataDirectory + second));
}

void FrmGrLisTest::drawAfterRemovingARowConvertsTheRemainingRows() {
    test::GraphFixture fixture;
    FrmGrLis form(fixture.settings);
    std::vector<Conversion> runs;
    // The runner records each entry and calls done at once, so Draw goes on to the next entry
    // before returning.
    form.setConversionRunner([&](const PlotList::Entry& entry, std::function<void()> done) {
        runs.push_back({entry.fileName, entry.stationRow, entry.yearRow});
        done();
    });
    form.show();
    form.AddPlotEntry("S2004123-45671.txt", 0, 2);
    form.AddPlotEntry("S2004123-45672.txt", 1, 3);
    form.AddPlotEntry("S2003123-45673.txt", 2, 4);
    // After the first row is removed, only the two remaining rows are converted. Each keeps its
    // own station and year rows: 1 and 3, then 2 and 4.
    form.RemoveRow(0);
    form.Draw();
    QCOMPARE(runs.size(), size_t(2));
    QCOMPARE(runs[0].name, std::string("S2004123-45672.txt"));
    QCOMPARE(runs[0].station, 1);
    QCOMPARE(runs[0].year, 3);
    QCOMPARE(runs[1].name, std::string("S2003123-45673.txt"));
    QCOMPARE(runs[1].station, 2);
    QCOMPARE(runs[1].year, 4);
    QCOMPARE(form.PlotFileCount(), 2);
    QCOMPARE(form.PlotFiles()[0], std::string("S2004123-45672.txt"));
}

void FrmGrLisTest::closingWithoutDrawingOpensNoGraph() {
    test::GraphFixture fixture;
    FrmGrLis form(fixture.settings);
    form.show();
    form.AddPlotEntry("S2004123-45678.txt", 0, 0);
    QSignalSpy drawn(&form, &FrmGrLis::drawRequested);
    QSignalSpy closed(&form, &FrmGrLis::closed);
    // Closing without drawing must emit closed, but not drawRequested. It also empties the
    // processed path and the list of plot files.
    form.close();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(drawn.count(), 0);
    QCOMPARE(form.ProcessedFilePath(), std::string());
    QCOMPARE(form.PlotFileCount(), 0);
}

}  // namespace kovu3

QTEST_MAIN(kovu3::FrmGrLisTest)
#include "frm_gr_lis_test.moc"
