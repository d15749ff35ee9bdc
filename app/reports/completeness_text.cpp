// The completeness report as a short table for a person: in Turkish for the Turkish
// interface, in English otherwise (the Farsi interface speaks English).

#include <cstdio>

#include "reports/completeness_report.h"

namespace kovu3 {
namespace {

// Each language gets one table of labels and printf formats. Formatted passes the same arguments
// whichever table is in use, so a translated format must keep the same conversions in the same
// order, or the numbers land in the wrong places.
struct ReportWords {
    const char* station;
    const char* waterYear;
    const char* interval;
    const char* firstReading;
    const char* lastReading;
    const char* readings;
    const char* missing;
    const char* emptyDays;
    const char* ratingCurve;
    const char* until;  // between the two ends of a span
    const char* minutes;
    const char* fromRawFiles;
    const char* fromSeries;
    const char* fromBoth;
    const char* gapHeading;
    const char* dayHeading;
    // The sentences with numbers: %ld in the order the English gives them.
    const char* presentOfExpected;  // present, expected, then the share
    const char* missingInPeriods;   // readings, periods
    const char* daysWithout;        // days
    const char* tableUpTo;          // last level, readings beyond
    const char* highest;            // level
    const char* extremesBeyond;     // extremes
};

// Aggregate initialisation is positional: each string fills the field in the same place in
// ReportWords, so a reordered or missing line shifts every label after it.
constexpr ReportWords kEnglish{
    "Station",
    "Water year",
    "Interval",
    "First reading",
    "Last reading",
    "Readings",
    "Missing",
    "Empty days",
    "Rating curve",
    " to ",
    " min",
    "from the raw files",
    "from the series",
    "from the raw files and series",
    "  from              to                 missing  interval\n",
    "  from        to          days\n",
    "%ld of %ld expected (%s)",
    "%ld readings in %ld periods",
    "%ld days without any reading",
    "table up to %ld cm, %ld readings beyond it",
    " (highest %ld cm)",
    ", and %ld of the logger's extremes",
};

constexpr ReportWords kTurkish{
    "İstasyon",
    "Su yılı",
    "Kayıt aralığı",
    "İlk okuma",
    "Son okuma",
    "Okumalar",
    "Eksik",
    "Boş günler",
    "Anahtar eğrisi",
    " - ",
    " dk",
    "ham dosyalardan",
    "seriden",
    "ham dosyalardan ve seriden",
    "  başlangıç         bitiş                eksik  aralık\n",
    "  başlangıç   bitiş        gün\n",
    "%ld / %ld beklenen (%s)",
    "%ld okuma, %ld dönemde",
    "%ld gün hiç okuma yok",
    "tablo %ld cm'ye kadar, ötesinde %ld okuma",
    " (en yüksek %ld cm)",
    ", cihazın ekstremlerinden %ld tanesi de",
};

// Every language other than Turkish, Farsi included, gets the English table.
const ReportWords& WordsOf(Language language) {
    return language == Language::Turkish ? kTurkish : kEnglish;
}

template <typename... Numbers>
std::string Formatted(const char* format, Numbers... numbers) {
    // snprintf cuts the result to 159 bytes plus its terminator. Nothing checks the argument types
    // against the format, so callers cast to long for each %ld.
    char text[160];
    std::snprintf(text, sizeof text, format, numbers...);
    return text;
}

// The counter holds readings that took the series spacing. Zero means every interval came from a
// raw file, and a count equal to present means none did. For example, 96 of 35040 readings gives
// the mixed wording.
std::string IntervalSource(const CompletenessReport& report, const ReportWords& words) {
    if (report.readingsOnSeriesSpacing == 0) return words.fromRawFiles;
    if (report.readingsOnSeriesSpacing == report.present) return words.fromSeries;
    return words.fromBoth;
}

std::string Percent(long part, long whole) {
    // An expected count of zero or less prints "-" instead of dividing by zero. Otherwise 35000 of
    // 35040 prints "99.9 %", since %% writes a literal percent sign.
    if (whole <= 0) return "-";
    return Formatted("%.1f %%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
}

// Pads to `width` letters: a UTF-8 letter of two bytes counts once.
std::string Padded(std::string text, size_t width) {
    size_t letters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++letters;
    if (letters < width) text.append(width - letters, ' ');
    return text;
}

std::string RightAligned(long number, size_t width) {
    std::string text = std::to_string(number);
    // The minus sign counts toward the width, and a number wider than width is kept whole.
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace

std::string CompletenessText(const CompletenessReport& report, Language language) {
    const ReportWords& words = WordsOf(language);
    const StationYearClock& clock = report.clock;
    std::string text;
    auto row = [&text](const char* label, const std::string& value) {
        // Each row is a label padded to 16 letters, then its value, then a line end. Raw-file rows
        // pass an empty label, which yields 16 spaces of indent.
        text += Padded(label, 16) + value + "\n";
    };
    row(words.station,
        report.station + (report.stationName.empty() ? "" : "  " + report.stationName));
    // The span runs from day 1 to clock.Days(), the last day of the water year in the report's
    // calendar.
    row(words.waterYear, std::to_string(report.waterYear) + "  (" + clock.Date(1) + words.until +
                             clock.Date(clock.Days()) + ")");
    row(words.interval, std::to_string(report.interval) + words.minutes + " (" +
                            IntervalSource(report, words) + ")");
    for (const MergedRawFile& file : report.rawFiles) {
        std::string value = "  " + file.name + "  ";
        // An interval of 0 marks a raw file that could not be used, so its problem text is shown
        // in place of the interval and span.
        if (file.interval > 0)
            value += std::to_string(file.interval) + words.minutes + ", " + clock.Time(file.first) +
                     words.until + clock.Time(file.last);
        else
            value += file.problem;
        row("", value);
    }
    row(words.firstReading, clock.Time(report.firstReading));
    row(words.lastReading, clock.Time(report.lastReading));
    row(words.readings, Formatted(words.presentOfExpected, report.present, report.expected,
                                  Percent(report.present, report.expected).c_str()));
    row(words.missing,
        Formatted(words.missingInPeriods, report.missing, static_cast<long>(report.gaps.size())));
    // The gap table and the empty-day table are written only when they have rows; their summary
    // rows always appear.
    if (!report.gaps.empty()) {
        text += words.gapHeading;
        for (const ReadingGap& gap : report.gaps) {
            text += "  " + clock.Time(gap.from) + "  " + clock.Time(gap.to) + "  " +
                    RightAligned(gap.missing, 8) + "  " + std::to_string(gap.interval) +
                    words.minutes + "\n";
        }
    }
    row(words.emptyDays, Formatted(words.daysWithout, static_cast<long>(report.emptyDayCount)));
    if (!report.emptyDays.empty()) {
        text += words.dayHeading;
        for (const DaysWithoutReadings& run : report.emptyDays) {
            text += "  " + clock.Date(run.firstDay) + "  " + clock.Date(run.lastDay) + "  " +
                    RightAligned(run.lastDay - run.firstDay + 1, 4) + "\n";
        }
    }
    // The rating row appears only when a rating curve was checked. The highest level is added only
    // when set, and the extremes only when at least one lies beyond the table.
    if (report.rating) {
        const RatingCurveReach& rating = *report.rating;
        std::string value = rating.file.filename().string() + ": " +
                            Formatted(words.tableUpTo, rating.lastLevel, rating.beyond);
        if (rating.highestBeyond) value += Formatted(words.highest, *rating.highestBeyond);
        if (rating.extremesBeyond > 0)
            value += Formatted(words.extremesBeyond, rating.extremesBeyond);
        row(words.ratingCurve, value);
    }
    return text;
}

}  // namespace kovu3
