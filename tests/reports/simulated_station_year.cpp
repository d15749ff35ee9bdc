/*
 * Builds the shared fixtures for the report tests. SimulatedStationYear writes simulated raw
 * logger files into a fresh test folder and converts them with program settings for one language.
 * OctoberStationYearTest opens the processed file of a year whose readings fall only in October.
 * WriteProcessedFile and HandSeries make processed files from hand-made level lines, and the last
 * helpers read workbook cells back. AddReadOut must come before Convert, because Convert passes
 * every raw file name gathered so far. The fixture reads the file back with the same calendar the
 * conversion used.
 */
#include "simulated_station_year.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "loggersim/raw_file_writer.h"
#include "processing/processed_file_writer.h"
#include "processing/station_year_data.h"
#include "reports/cell_value.h"
#include "shell/file_io.h"

namespace kovu3::test {

SimulatedStationYear::SimulatedStationYear(const std::string& language, sim::HydrographParams river)
    : river_(river) {
    // The data directory is the test folder and the program folder is the build's binary folder,
    // so the conversion finds the generated templates and writes only inside the test folder.
    settings_.DataDirectory = FolderText(data_.path());
    settings_.ProgramFolder = FolderText(BinaryFolder());
    // An unknown language text makes value() throw, which ends the construction with an exception.
    const Language chosen = LanguageFromText(language).value();
    settings_.SetLanguage(chosen);
    // Calendar and texts both follow the chosen language; the fixture later reads the processed
    // file with this calendar through settings().
    ApplyCalendar(settings_.calendar, chosen);
    ApplyLanguage(settings_.texts, chosen);
    settings_.SetExtremesPolicy(3);
}

void SimulatedStationYear::AddReadOut(DateParts from, DateParts until) {
    sim::LoggerFileRecipe recipe;
    recipe.stationId = "12345678";
    // Order numbers count from 1 in call order, so the first read-out gets 1 and the second gets
    // 2.
    recipe.order = static_cast<int>(rawFiles_.size()) + 1;
    recipe.setup = {from, 0};
    // kMinutesPerDay on `until` is that day's end, so a read-out from 1 to 16 October covers all
    // sixteen days.
    recipe.readingsUntil = {until, sim::kMinutesPerDay};
    std::string name = sim::RawFileName(recipe);
    // The file's readings come from the recipe and the stored hydrograph, so every read-out of one
    // station-year follows the same river.
    data_.Write(name, sim::MakeRawFile(recipe, river_));
    rawFiles_.push_back(name);
}

std::filesystem::path SimulatedStationYear::Convert(int waterYear) {
    ConversionRequest request;
    request.station = "123-45678";
    request.waterYear = waterYear;
    request.rawFiles = rawFiles_;
    request.stationName = "Test Deresi";
    request.readingsLog = data_ / "List3.sil";
    ConversionResult result = ConvertStationYear(request, settings_);
    // EXPECT rather than ASSERT lets the helper return; the empty path it gives on failure is what
    // callers assert on.
    EXPECT_TRUE(result.written) << result.error;
    return result.written ? result.processedFile : std::filesystem::path();
}

void OctoberStationYearTest::SetUp() {
    // DateParts are day, month, year here. The gap from 17 to 29 October lies between the two
    // read-outs, and both fall in water year 2004.
    year_.AddReadOut({1, 10, 2003}, {16, 10, 2003});
    year_.AddReadOut({30, 10, 2003}, {31, 10, 2003});
    processed_ = year_.Convert(2004);
    // The ASSERT ends SetUp early, which leaves reader_ null, so Day and Line are only reached
    // after both checks passed.
    ASSERT_FALSE(processed_.empty());
    std::string error;
    reader_ = ProcessedFileReader::Open(processed_, year_.settings().calendar, error);
    ASSERT_TRUE(reader_) << error;
}

const SummaryEntry& OctoberStationYearTest::Day(int dayNo) const {
    // dayNo is the index as given, with no shift.
    return reader_->Data().Daily[static_cast<size_t>(dayNo)];
}

LevelLine OctoberStationYearTest::Line(int recordNo) const {
    return reader_->ReadLevelLine(recordNo);
}

std::filesystem::path WriteProcessedFile(const TestFolder& folder, int waterYear,
                                         std::vector<LevelLineText> series,
                                         const Calendar& calendar, const std::string& station,
                                         const std::vector<std::string>& rawFiles) {
    DayPolicies policies;
    // fill puts kPolicyCombined into every slot of the policies array.
    policies.fill(kPolicyCombined);
    // The statistics come from the same series that is written, so the file's summary agrees with
    // its lines.
    YearStatistics stats = ComputeYearStatistics(series, policies);
    return folder.Write(ProcessedFileName(waterYear, station),
                        FormatProcessedFile({.Version = "VER4",
                                             .IstNo = station,
                                             .IstAdi = "Dere",
                                             .SuYili = waterYear,
                                             .OrjinalDosya = rawFiles},
                                            stats, series, calendar));
}

HandSeries& HandSeries::Add(long minute, std::string_view level, char kind) {
    long day = minute / 1440, rest = minute % 1440;
    // Worked example: minute 1440 gives day 1, rest 0, and becomes day 0, rest 1440, that is dayNo
    // 1 at 24:00. Minute 1450 gives dayNo 2 at 00:10.
    if (rest == 0) --day, rest = 1440;  // 24:00 closes the day before
    const int dayNo = static_cast<int>(day) + 1;
    // The date is the water year's first day moved forward dayNo - 1 days, written with the
    // calendar's separator both when adding and when normalising.
    const std::string date = NormalizeDate(
        AddDays(WaterYearFirstDay(waterYear_, calendar_), dayNo - 1, calendar_.DateSeparator),
        calendar_.DateSeparator);
    // The hour is rest / 60, so a rest of 1440 shows as hour 24, minute 0.
    lines_.push_back(MakeLevelLine(dayNo, static_cast<int>(rest / 60), static_cast<int>(rest % 60),
                                   level, kind, date));
    return *this;
}

HandSeries& HandSeries::Every(int interval, long after, long until, std::string_view level) {
    // The first line is at after + interval and `until` is included: interval 10, after 0 and
    // until 30 give 10, 20 and 30.
    for (long minute = after + interval; minute <= until; minute += interval) Add(minute, level);
    return *this;
}

std::vector<LevelLineText> HandSeries::Lines() const {
    std::vector<LevelLineText> lines = lines_;
    // stable_sort keeps lines with equal text in the order they were added. lines_ itself stays
    // unsorted, so further Add calls remain possible.
    std::stable_sort(
        lines.begin(), lines.end(),
        [](const LevelLineText& a, const LevelLineText& b) { return View(a) < View(b); });
    return lines;
}

std::string ShownTime(const LevelLine& line) {
    return line.Hour + ":" + line.Minute;
}

std::string ShownLevel(const LevelLine& line) {
    return std::string(TrimBlanks(line.Level));
}

std::unique_ptr<Workbook> OpenProduct(const std::filesystem::path& path) {
    Workbook::Opened opened = Workbook::Open(path);
    // On failure a null pointer comes back, with the error recorded by the EXPECT.
    EXPECT_TRUE(opened.workbook) << opened.error;
    return std::move(opened.workbook);
}

std::string CellText(Worksheet& sheet, int row, int column) {
    CellValue value = sheet.Get(row, column);
    // Number cells go through FormatSheetNumber; any other kind yields its text member.
    if (value.kind == CellKind::Number) return FormatSheetNumber(value.number);
    return value.text;
}

}  // namespace kovu3::test
