#pragma once
// The content of one processed station-year file: header, monthly and daily summaries.
// The level lines themselves stay in the file and are read by record number. The reader
// fills all of it; the writer takes the station, year, name, version and raw files from it
// and computes the rest from the series it writes.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovu3 {

struct SummaryEntry {
    int KNoMin = -1;
    int KnoMax = -1;
    std::optional<long> Hort;
};

struct StationYearData {
    // What the writer takes.
    std::string Version{};
    std::string IstNo{};
    std::string IstAdi{};
    int SuYili = 0;
    std::vector<std::string> OrjinalDosya{};  // in merge order
    // What the reader finds besides.
    std::string IlkKayitTarihi{};
    std::string IlkKayitZamani{};
    std::string SonKayitTarihi{};
    std::string SonKayitZamani{};
    std::string OlcumBirimi{};
    int nOrjDosya = 0;
    std::string WaterYearStartDate{};
    std::array<SummaryEntry, 14> Monthly{};  // 1..12 in water-year order, 13 the whole year
    std::array<SummaryEntry, 367> Daily{};   // DayNo 1..366
};

// "S" + water year + station number + ".txt"; the workbooks replace "S"/"Q" and ".xlsx".
std::string ProcessedFileName(int waterYear, const std::string& station);

// The water year and station a processed file name names ("S2004123-45678.txt"); nullopt
// for any other name.
struct ProcessedFileNameParts {
    int waterYear = 0;
    std::string station;  // "123-45678"
};
[[nodiscard]] std::optional<ProcessedFileNameParts> ParseProcessedFileName(
    std::string_view fileName);

// The print form of a number in the file: " 3 " for 3, "-1 " for -1.
std::string PrintForm(long value);

}  // namespace kovu3
