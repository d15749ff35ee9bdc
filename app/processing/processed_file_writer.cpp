#include "processing/processed_file_writer.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "shell/file_io.h"
#include "shell/text_codec.h"

namespace kovu3 {
namespace {

std::string Digits(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

std::string OptionalPrintForm(const std::optional<long>& value) {
    return value ? PrintForm(*value) : std::string();
}

// The date of a line's columns 17-26, rebuilt as dd<sep>mm<sep>yyyy.
std::string LineDateText(const LevelLineText& line, const std::string& separator) {
    auto parts = ParseDate(LineDate(line));
    return parts ? FormatDate(*parts, separator) : std::string(LineDate(line));
}

void AppendSummary(std::string& out, const char* group, const std::string& suffix,
                   const SummaryRow& row) {
    out += std::string("KNoMin_") + group + suffix + "," + PrintForm(row.KNoMin) + "\r\n";
    out += std::string("KnoMax_") + group + suffix + "," + PrintForm(row.KnoMax) + "\r\n";
    out += std::string("Hort_") + group + suffix + "," + OptionalPrintForm(row.Hort) + "\r\n";
}

// The file up to and with the [Seviyeler] line: small, whatever the length of the series.
// `first` and `last` are the series' first and last lines, null when it is empty.
std::string FormatHead(const StationYearData& content, const YearStatistics& stats,
                       const LevelLineText* first, const LevelLineText* last,
                       const Calendar& calendar) {
    std::string out;
    out.reserve(40000);
    auto line = [&out](const std::string& text) { out += text + "\r\n"; };

    line("[Genel]");
    line("Version," + content.Version);
    line("IstNo," + content.IstNo);
    line("IstAdi," + content.IstAdi);
    line("SuYili," + PrintForm(content.SuYili));
    const std::string& sep = calendar.DateSeparator;
    auto date = [&sep](const LevelLineText* level) {
        return level ? LineDateText(*level, sep) : std::string();
    };
    auto time = [](const LevelLineText* level) {
        return level ? std::string(LineTimeText(View(*level))) : std::string();
    };
    line("IlkKayitTarihi," + date(first));
    line("IlkKayitZamani," + time(first));
    line("SonKayitTarihi," + date(last));
    line("SonKayitZamani," + time(last));
    line("OlcumBirimi,cm");
    line("nOrjDosya," + PrintForm(static_cast<long>(content.OrjinalDosya.size())));
    for (size_t n = 0; n < content.OrjinalDosya.size(); ++n)
        line("OrjinalDosya_" + Digits(static_cast<int>(n + 1), 2) + "," + content.OrjinalDosya[n]);
    line("");
    // Only the header can hold non-ASCII text (station name, file names).
    out = Utf8ToCp1254(out);

    line("[Aylik Degerler]");
    for (int m = 1; m <= 13; ++m) {
        int month = m == 13 ? 13 : calendar.WaterYearMonths[m];
        AppendSummary(out, "Ay_", Digits(month, 2), stats.Monthly[month]);
        line("");
    }

    line("[Gunluk Degerler]");
    for (int d = 1; d <= 366; ++d) AppendSummary(out, "Gun_", Digits(d, 3), stats.Daily[d]);
    line("");

    line("[Seviyeler]");
    return out;
}

// The level line at `at` as [Seviyeler] holds it: trimmed of blanks and ended, or gone
// when nothing is left. `at` moves past it and has room for kLevelLineBytes.
void EndLevelLine(char*& at) {
    if (at[0] == ' ' || at[kLevelLineLength - 1] == ' ') {
        std::string_view text = TrimBlanks(std::string_view(at, kLevelLineLength));
        if (text.empty()) return;
        std::memmove(at, text.data(), text.size());
        at += text.size();
    } else {
        at += kLevelLineLength;  // nothing to trim
    }
    *at++ = '\r';
    *at++ = '\n';
}

// The level lines as [Seviyeler] holds them, appended to `out`.
void AppendLevelLines(std::string& out, std::span<const LevelLineText> lines) {
    const size_t start = out.size();
    out.resize(start + lines.size() * kLevelLineBytes);
    char* at = out.data() + start;
    for (const LevelLineText& level : lines) {
        std::memcpy(at, level.data(), kLevelLineLength);
        EndLevelLine(at);
    }
    out.resize(static_cast<size_t>(at - out.data()));
}

// Lines `first` to `end` - 1 of a packed series, the same way.
void AppendLevelLines(std::string& out, const LevelSeries& series, size_t first, size_t end) {
    const size_t start = out.size();
    out.resize(start + (end - first) * kLevelLineBytes);
    char* at = out.data() + start;
    for (size_t i = first; i < end; ++i) {
        series.PutText(i, at);
        EndLevelLine(at);
    }
    out.resize(static_cast<size_t>(at - out.data()));
}

}  // namespace

std::string FormatProcessedFile(const StationYearData& content, const YearStatistics& stats,
                                const std::vector<LevelLineText>& series,
                                const Calendar& calendar) {
    std::string out = FormatHead(content, stats, series.empty() ? nullptr : &series.front(),
                                 series.empty() ? nullptr : &series.back(), calendar);
    AppendLevelLines(out, series);
    return out;
}

std::string WriteProcessedFile(const std::filesystem::path& path, const StationYearData& content,
                               const YearStatistics& stats, const LevelSeries& series,
                               const Calendar& calendar) {
    // A year of one-minute readings is 15 MB: written in blocks, never built whole. Its lines
    // are made a few thousand at a time in a piece that stays in the processor's cache, and
    // handed to the file's block, whose pages are made ready at once.
    constexpr size_t kLinesPerPiece = 2048;
    constexpr size_t kBlockBytes = 1 << 20;  // what ReplacingFile gathers before it writes
    ReplacingFile file(path);
    if (series.empty()) {
        file.Write(FormatHead(content, stats, nullptr, nullptr, calendar));
    } else {
        const LevelLineText first = series.Text(0);
        const LevelLineText last = series.Text(series.size() - 1);
        file.Write(FormatHead(content, stats, &first, &last, calendar));
    }
    std::string& block = file.Block();
    block.reserve(kBlockBytes);
    PrefaultForWriting(block.data(), block.capacity());
    std::string piece;
    piece.reserve(kLinesPerPiece * kLevelLineBytes);
    for (size_t first = 0; first < series.size(); first += kLinesPerPiece) {
        piece.clear();
        AppendLevelLines(piece, series, first,
                         first + std::min(kLinesPerPiece, series.size() - first));
        file.Write(piece);
    }
    return file.Commit();
}

}  // namespace kovu3
