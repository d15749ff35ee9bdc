#include "processing/conversion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include "processing/day_record_step.h"
#include "processing/level_line.h"
#include "processing/processed_file_writer.h"
#include "processing/readings_log.h"
#include "processing/station_files.h"
#include "processing/station_year_data.h"
#include "processing/year_statistics.h"
#include "rawfile/additional_info.h"
#include "rawfile/bcd.h"
#include "rawfile/raw_decoder.h"
#include "rawfile/raw_format.h"
#include "rawfile/raw_problems.h"
#include "rawfile/raw_reading.h"
#include "shell/data_folder_lock.h"
#include "shell/file_io.h"
#include "shell/station_store.h"

namespace kovu3 {
namespace {

// Times of the selected year that readings already taken cover. Consecutive readings taken
// from one file form a span from the first to the last of them; a reading not taken ends
// the span. A reading inside or at the edge of a span is not taken again, so where
// read-outs overlap the earlier-listed file's readings stay, and nothing is interleaved.
class CoveredTimes final {
  public:
    bool Covers(long time) const {
        for (const Span& span : spans_)
            if (time >= span.start && time <= span.end) return true;
        return false;
    }
    void Take(long time) {
        if (open_)
            spans_.back().end = time;
        else
            spans_.push_back({time, time});
        open_ = true;
    }
    void EndSpan() { open_ = false; }
    // Whether the readings from `first` to `last`, each after the last reading taken, would
    // all be taken: no span but the open one, which ends before them, meets them.
    bool TakesAll(long first, long last) const {
        const size_t closed = open_ ? spans_.size() - 1 : spans_.size();
        for (size_t k = 0; k < closed; ++k)
            if (spans_[k].start <= last && spans_[k].end >= first) return false;
        return !open_ || spans_.back().end < first;
    }

  private:
    struct Span {
        long start;
        long end;
    };
    std::vector<Span> spans_;
    bool open_ = false;
};

// A level as six digits, without going through printf for each of a year's readings.
struct LevelText {
    char digits[6];
    operator std::string_view() const { return {digits, 6}; }
};

LevelText SixDigits(int level) {
    LevelText text;
    level_line_detail::PutSixDigits(text.digits,
                                    static_cast<uint32_t>(std::clamp(level, 0, 999999)));
    return text;
}

// A day of a raw file: its date, water year and day number within that water year, and
// the number under which the series keeps its date when the day is of the selected year.
struct FileDay {
    std::string date;
    int waterYear = 0;
    int dayNo = 0;
    uint32_t dateNumber = 0;
};

// What one run shares across the raw files it walks.
struct RunState {
    RunState(const ProgramSettings& s, ReadingsLogWriter& l) : settings(s), log(l) {}
    const ProgramSettings& settings;
    ReadingsLogWriter& log;
    std::ofstream rawCopy;
    std::string rawCopyBuffer;  // written out in blocks
    void CopyRaw(const char* data, size_t size) {
        rawCopyBuffer.append(data, size);
        if (rawCopyBuffer.size() >= (1 << 18)) {
            rawCopy.write(rawCopyBuffer.data(), static_cast<std::streamsize>(rawCopyBuffer.size()));
            rawCopyBuffer.clear();
        }
    }
    bool wholeYear = true;
    int selectedYear = 0;
    LevelSeries series;
    DayPolicies dayPolicy{};
    CoveredTimes covered;
    long readingsTaken = 0;
    long readingsLogged = 0;
    int lastWaterYear = 0;  // single-file check: the last water year reached
};

// Walks one decoded raw file.
class FileWalk final {
  public:
    FileWalk(RunState& run, const RawFileResult& file)
        : run_(run),
          file_(file),
          walker_(file),
          sourcePrefix_(ReadingsLogWriter::SourcePrefix(file.fileName)) {
        std::string curve = ReadCurrentAdditionalInfo("AnahtarDirectory", file.fileName,
                                                      run.settings.DataDirectory);
        if (!curve.empty()) {
            if (auto bytes = ReadWholeFile(curve))
                ratingCurve_ = std::move(*bytes), hasCurve_ = true;
        }
        copyRaw_ = run.rawCopy.is_open();
        if (!file.image) return;
        midnightStart_ = file.timeBase.MidnightStart == 1;
    }

    void Walk(const std::function<void(size_t)>& progress) {
        RawReading reading;
        int walkedYear = 0;
        while (walker_.Next(reading)) {
            if (reading.kind != RawReadingKind::Ordinary) {
                HandleDayRecordHalf(reading);
                continue;
            }
            if (dayEndPending_) EndDay();
            const FileDay& day = Day(reading.dayOffset);
            if (walkedYear == 0) walkedYear = day.waterYear;
            if (day.waterYear > walkedYear) {
                if (run_.wholeYear && day.waterYear > run_.selectedYear) break;
                walkedYear = day.waterYear;
            }
            run_.lastWaterYear = std::max(run_.lastWaterYear, day.waterYear);
            const bool inSeries = run_.wholeYear && day.waterYear == run_.selectedYear;
            bool taken = true;
            if (inSeries) {
                long time = static_cast<long>(day.dayNo - 1) * 1440 + reading.minuteOfDay;
                taken = !run_.covered.Covers(time);
                if (taken)
                    run_.covered.Take(time);
                else
                    run_.covered.EndSpan();
            } else {
                run_.covered.EndSpan();
            }
            if (taken) Take(reading, day, LevelDigits(reading.level), inSeries);
            regularMax_ = std::max<long>(regularMax_, reading.level);
            regularMin_ = std::min<long>(regularMin_, reading.level);
            if (reading.minuteOfDay >= 1440) {
                dayEndPending_ = true;
                closingTaken_ = taken;
                closingDay_ = day;
                if (progress) progress(walker_.Position());
            } else if (taken) {
                TakeRestOfDay(reading, day, inSeries);
            }
        }
        run_.covered.EndSpan();
        if (run_.rawCopy.is_open()) {
            run_.rawCopy.write(run_.rawCopyBuffer.data(),
                               static_cast<std::streamsize>(run_.rawCopyBuffer.size()));
            run_.rawCopyBuffer.clear();
        }
    }

  private:
    // After a reading taken, the day's readings up to its closing one, when all of them
    // will be taken too: each as the loop of Walk takes it, without its checks. A day of
    // one-minute readings is 1,439 of them.
    void TakeRestOfDay(RawReading& reading, const FileDay& day, bool inSeries) {
        const RawReadingWalker::Readings rest = walker_.RestOfDay();
        if (rest.count == 0) return;
        const int interval = walker_.Interval();
        const long dayStart = static_cast<long>(day.dayNo - 1) * 1440;
        const long first = dayStart + rest.firstMinute;
        const long last = first + static_cast<long>(interval) * (rest.count - 1);
        if (inSeries && !run_.covered.TakesAll(first, last)) return;
        walker_.Skip(rest);
        reading.minuteOfDay = rest.firstMinute;
        reading.hour = rest.firstMinute / 60;
        reading.minute = rest.firstMinute % 60;
        reading.position = rest.firstPosition;
        for (int k = 0; k < rest.count; ++k) {
            reading.level = walker_.LevelAt(reading.position);
            Take(reading, day, LevelDigits(reading.level), inSeries);
            regularMax_ = std::max<long>(regularMax_, reading.level);
            regularMin_ = std::min<long>(regularMin_, reading.level);
            reading.position += raw::kReadingLength;
            reading.minuteOfDay += interval;
            reading.minute += interval;
            while (reading.minute >= 60) {
                reading.minute -= 60;
                ++reading.hour;
            }
        }
        if (inSeries) run_.covered.Take(last);
    }

    // The six digits of a level; a river's level seldom changes from one reading to the next.
    std::string_view LevelDigits(int level) {
        if (level != digitsOf_) {
            digitsOf_ = level;
            digits_ = SixDigits(level);
        }
        return digits_;
    }

    const FileDay& Day(int offset) {
        if (lastDay_ && lastOffset_ == offset) return *lastDay_;
        auto found = days_.find(offset);
        if (found != days_.end()) {
            lastOffset_ = offset;
            return *(lastDay_ = &found->second);
        }
        const Calendar& calendar = run_.settings.calendar;
        FileDay day;
        day.date =
            NormalizeDate(AddDays(file_.timeBase.FirstRecordDate, offset, calendar.DateSeparator),
                          calendar.DateSeparator);
        day.waterYear = WaterYearOf(day.date, calendar);
        day.dayNo = DayNoInWaterYear(day.date, calendar);
        if (run_.wholeYear && day.waterYear == run_.selectedYear)
            day.dateNumber = run_.series.DateNumber(day.date);
        lastOffset_ = offset;
        return *(lastDay_ = &days_.emplace(offset, std::move(day)).first->second);
    }

    void Take(const RawReading& reading, const FileDay& day, std::string_view level,
              bool inSeries) {
        if (&day != loggedDay_) {
            run_.log.StartDay(day.date, sourcePrefix_, hasCurve_ ? discharge_.size() : 0);
            loggedDay_ = &day;
            if (inSeries) run_.dayPolicy[day.dayNo] = file_.timeBase.ExtremesPolicy;
        }
        if (hasCurve_) discharge_ = RatingCurveEntry(ratingCurve_, reading.level);
        run_.log.DayReading(
            reading.hour, reading.minute, level,
            hasCurve_ ? std::string_view(discharge_.data(), discharge_.size()) : std::string_view(),
            reading.position + 1);
        ++run_.readingsLogged;
        if (copyRaw_) run_.CopyRaw(file_.image->data() + reading.position, 6);
        if (inSeries) {
            run_.series.Append(day.dayNo, reading.hour, reading.minute, reading.level,
                               kKindOrdinary, day.dateNumber);
            ++run_.readingsTaken;
        }
    }

    void HandleDayRecordHalf(const RawReading& half) {
        const bool maximum = half.kind == RawReadingKind::DayMaximum;
        // The day record follows a taken 24:00 reading, except on the first day of a file
        // that starts at 24:00 with one minute between samples.
        if (closingTaken_ && !midnightStart_) {
            DayRecordLine line = MakeDayRecordLine(maximum, half.level, half.hour, half.minute,
                                                   maximum ? regularMax_ : regularMin_);
            run_.log.Extreme(maximum, line.code, line.timeText, line.level, file_.fileName,
                             half.position + 1);
            if (copyRaw_) run_.CopyRaw(file_.image->data() + half.position, 12);
            const bool inSeries = run_.wholeYear && closingDay_.waterYear == run_.selectedYear;
            // The logger's extremes come after the day's 24:00 reading but belong at their
            // own time; putting them there keeps a series of files in time order sorted as
            // it grows. Their levels, of 16-bit readings, have six digits like line.level.
            if (inSeries && file_.timeBase.ExtremesPolicy != kPolicyOrdinaryReadings) {
                run_.series.Insert(closingDay_.dayNo, line.hour, line.minute, half.level,
                                   maximum ? kKindMaximum : kKindMinimum, closingDay_.dateNumber);
            }
            if (!maximum) run_.log.Separator();
        }
        if (!maximum) EndDay();
    }

    void EndDay() {
        dayEndPending_ = false;
        midnightStart_ = false;
        regularMax_ = -99999;
        regularMin_ = 99999;
    }

    RunState& run_;
    const RawFileResult& file_;
    RawReadingWalker walker_;
    const std::string sourcePrefix_;
    std::string ratingCurve_;
    bool hasCurve_ = false;
    RatingCurveText discharge_{};
    bool copyRaw_ = false;  // into the raw copy of the run
    // The day whose lines the readings log has prepared.
    const FileDay* loggedDay_ = nullptr;
    int digitsOf_ = -1;  // the level of digits_
    LevelText digits_{};
    bool midnightStart_ = false;
    std::map<int, FileDay> days_;
    int lastOffset_ = 0;
    const FileDay* lastDay_ = nullptr;
    long regularMax_ = -99999;
    long regularMin_ = 99999;
    bool dayEndPending_ = false;
    bool closingTaken_ = false;
    FileDay closingDay_;
};

// The control form: for each month (List2) and day (List5) its number, the lines of its
// minimum and maximum, and its mean.
void FillControlForm(ConversionResult& result, const YearStatistics& stats,
                     const LevelSeries& series, const Calendar& calendar) {
    auto lineOf = [&series](int recordNo) {
        return recordNo >= 1 && recordNo <= static_cast<int>(series.size())
                   ? std::string(View(series.Text(static_cast<size_t>(recordNo - 1))))
                   : std::string("-1");
    };
    auto add = [&](std::vector<std::string>& list, const std::string& number,
                   const SummaryRow& row) {
        list.push_back(number);
        list.push_back("Min: " + lineOf(row.KNoMin));
        list.push_back("Max: " + lineOf(row.KnoMax));
        list.push_back("Ort: " + (row.Hort ? std::to_string(*row.Hort) : std::string()));
    };
    result.List2.clear();
    result.List5.clear();
    char number[16];
    for (int m = 1; m <= 12; ++m) {
        int month = calendar.WaterYearMonths[m];
        std::snprintf(number, sizeof number, "%02d", month);
        add(result.List2, number, stats.Monthly[month]);
    }
    for (int d = 1; d <= 366; ++d) {
        std::snprintf(number, sizeof number, "%03d", d);
        add(result.List5, number, stats.Daily[d]);
    }
}

bool CoversYear(const RawFileResult& file, int year) {
    return file.timeBase.WaterYear <= year && year <= file.timeBase.LastWaterYear;
}

}  // namespace

ConversionResult ConvertStationYear(const ConversionRequest& request,
                                    const ProgramSettings& settings) {
    ConversionResult result;
    const std::filesystem::path dataFolder = settings.DataDirectory;
    result.processedFile = dataFolder / ProcessedFileName(request.waterYear, request.station);
    // One writer at a time in the data folder; the jobs of one process share the lock.
    std::shared_ptr<DataFolderLock> lock = DataFolderLock::Take(dataFolder, result.error);
    if (!lock) return result;
    // What a conversion killed part-way left beside the processed file goes now.
    RemoveLeftTemporaries(result.processedFile);

    // Every raw file of the station is decoded first: the work to expect, and the version
    // marker of the last file decoded.
    std::vector<RawFileResult> files;
    uint64_t expected = 100;
    for (const std::string& name : request.rawFiles) {
        RawFileResult file = ReadRawFile(name, settings);
        for (const std::string& problem : file.problemDetails) result.problems.push_back(problem);
        if (file.errorText.empty() && CoversYear(file, request.waterYear))
            expected += file.fileLength;
        else
            file.image.reset();
        files.push_back(std::move(file));
    }
    const std::string version = files.empty() ? std::string() : files.back().setup.VersionMarker;

    ReadingsLogWriter log(request.readingsLog);
    if (!log.Error().empty()) {
        result.error = log.Error();
        return result;
    }
    result.walked.dataFolder = dataFolder;
    RunState run(settings, log);
    run.wholeYear = true;
    run.selectedYear = request.waterYear;
    run.dayPolicy.fill(0);
    // Room for the series at once: no reading takes less than its six raw characters, and a
    // year holds no more than a reading a minute and two extremes a day.
    constexpr uint64_t kMostLinesOfAYear = 366 * (1440 + 2);
    run.series.Reserve(static_cast<size_t>(std::min((expected - 100) / 6, kMostLinesOfAYear)));
    uint64_t done = 0;

    for (RawFileResult& file : files) {
        if (file.errorText == problem::kFileName) {
            result.fileNameMessage = file.fileName + settings.texts.Messages[4];
            result.error = file.fileName + ": " + file.errorText;
            result.deletedProducts =
                DeleteStationYearProducts(dataFolder, request.waterYear, request.station);
            (void)log.Close();  // the run failed already; the log's own fault would hide why
            return result;
        }
        if (!file.errorText.empty()) {
            result.error = file.fileName + ": " + file.errorText;
            (void)log.Close();  // the run failed already; the log's own fault would hide why
            return result;
        }
        if (!CoversYear(file, request.waterYear)) continue;
        result.mergedFiles.push_back(file.fileName);
        result.walked.files.push_back({file.fileName, file.fileLength});
        result.List2.push_back(file.fileName);
        if (result.mergedFiles.size() > kMaxMergedFiles) {
            result.error = "More than " + std::to_string(kMaxMergedFiles) +
                           " raw files cover water year " + std::to_string(request.waterYear) +
                           " of station " + request.station + "; nothing was written";
            (void)log.Close();  // the run failed already; the log's own fault would hide why
            return result;
        }
        if (!request.rawCopy.empty()) {
            run.rawCopy.close();
            run.rawCopy.open(request.rawCopy, std::ios::binary | std::ios::trunc);
        }
        if (request.fileStarted) request.fileStarted(done, file.fileLength);
        {
            FileWalk walk(run, file);
            walk.Walk([&](size_t position) {
                if (request.progress) request.progress(done + position, expected);
            });
        }
        file.image.reset();  // walked: its bytes are not needed again
        done += file.fileLength;
        if (request.progress) request.progress(done, expected);
    }
    result.readingsTaken = run.readingsTaken;
    result.readingsLogged = run.readingsLogged;
    if (std::string error = log.Close(); !error.empty()) {
        result.error = error;
        return result;
    }
    if (run.series.empty()) return result;

    // Files in time order give a sorted series already; only out-of-order read-outs need it.
    if (!run.series.InTextOrder()) run.series.Sort();
    YearStatistics stats = ComputeYearStatistics(run.series, run.dayPolicy);
    StationYearData content;
    content.Version = version;
    content.IstNo = request.station;
    content.IstAdi = request.stationName;
    content.SuYili = request.waterYear;
    content.OrjinalDosya = result.mergedFiles;
    if (std::string error =
            WriteProcessedFile(result.processedFile, content, stats, run.series, settings.calendar);
        !error.empty()) {
        result.error = error;
        return result;
    }
    result.written = true;
    result.firstRecord = LineDateTime(View(run.series.Text(0)));
    result.lastRecord = LineDateTime(View(run.series.Text(run.series.size() - 1)));
    FillControlForm(result, stats, run.series, settings.calendar);
    if (request.progress) request.progress(expected, expected);
    return result;
}

SingleFileCheckResult CheckSingleFile(const std::string& rawFile,
                                      const std::filesystem::path& readingsLog,
                                      const std::filesystem::path& rawCopy,
                                      const ProgramSettings& settings,
                                      const ProgressCallback& progress) {
    SingleFileCheckResult result;
    RawFileResult file = ReadRawFile(rawFile, settings);
    result.problems = file.problemDetails;
    if (file.errorText == problem::kFileName) {
        result.fileNameMessage = file.fileName + settings.texts.Messages[4];
        result.error = file.fileName + ": " + file.errorText;
        return result;
    }
    if (!file.errorText.empty()) {
        result.error = file.fileName + ": " + file.errorText;
        return result;
    }
    ReadingsLogWriter log(readingsLog);
    if (!log.Error().empty()) {
        result.error = log.Error();
        return result;
    }
    result.walked = {std::filesystem::path(settings.DataDirectory),
                     {{file.fileName, file.fileLength}}};
    RunState run(settings, log);
    run.wholeYear = false;
    if (!rawCopy.empty()) run.rawCopy.open(rawCopy, std::ios::binary | std::ios::trunc);
    const uint64_t expected = file.fileLength + 100;
    FileWalk walk(run, file);
    walk.Walk([&](size_t position) {
        if (progress) progress(position, expected);
    });
    result.readingsLogged = run.readingsLogged;
    if (std::string error = log.Close(); !error.empty()) result.error = error;
    std::string station = file.setup.StationKey;
    if (run.lastWaterYear > 0)
        result.processedFilePath = std::filesystem::path(settings.DataDirectory) /
                                   ProcessedFileName(run.lastWaterYear, station);
    if (progress) progress(expected, expected);
    return result;
}

ProcessedFileConversion ConversionForProcessedFile(std::string_view fileName,
                                                   const ProgramSettings& settings) {
    ProcessedFileConversion conversion;
    std::optional<ProcessedFileNameParts> parts = ParseProcessedFileName(fileName);
    if (!parts) {
        conversion.error =
            "\"" + std::string(fileName) + "\" is not the name of a processed station-year file";
        return conversion;
    }
    ConversionRequest request;
    request.station = parts->station;
    request.waterYear = parts->waterYear;
    request.rawFiles = ListStationRawFiles(settings.DataDirectory, parts->station);
    if (request.rawFiles.empty()) {
        conversion.error = std::string(fileName) + ": station " + parts->station +
                           " has no raw logger file in " + settings.DataDirectory;
        return conversion;
    }
    request.stationName = StationName(settings.StationDatabasePath, parts->station);
    request.readingsLog = std::filesystem::path(settings.ProgramFolder) / "List3.sil";
    // No current folder, no copy: never into whatever folder the program was started in.
    if (!settings.CurrentFolder.empty())
        request.rawCopy = std::filesystem::path(settings.CurrentFolder) / "Gecici.txt";
    conversion.request = std::move(request);
    return conversion;
}

}  // namespace kovu3
