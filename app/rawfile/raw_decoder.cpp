/*
 * Reads a raw logger file whole and runs one Decoding over its bytes: the header and setup block
 * first, the time base only when that step did not stop, and the report of the first non-digit
 * field in every case. The Decoding helpers here collect problems into the result's lists, and
 * each entry also gets a detail line, either "file: why - text" or "detail - text". ReadRawFile
 * looks the name up with FindIgnoringCase, reads the bytes and the file's corrections, and keeps
 * the bytes in the result.
 */
#include "rawfile/raw_decoder.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rawfile/additional_info.h"
#include "rawfile/bcd.h"
#include "rawfile/raw_decoding.h"
#include "rawfile/raw_problems.h"
#include "rawfile/shift_list.h"
#include "shell/file_io.h"
#include "shell/memory_pages.h"
#include "shell/text_codec.h"

namespace kovu3 {
namespace detail {

int Decoding::Field(size_t offset) {
    std::string_view field = image_.substr(offset, raw::kFieldLength);
    // Only the first offending offset is kept, and the value is still the leading-digits reading,
    // so "12x" counts as 12.
    if (firstNonDigit_ == std::string_view::npos && !IsDigitField(field)) firstNonDigit_ = offset;
    return FieldValue(field);
}

std::string Decoding::Detail(const std::string& what) const {
    return std::string(fileName_) + ": " + what;
}

void Decoding::Important(const std::string& text, const std::string& detail) {
    result_.ListOnemliHatalar.push_back(text);
    // Without a detail, the file name is put before the text, so every detail line names its file.
    result_.problemDetails.push_back(detail.empty() ? Detail(text) : detail + " - " + text);
}

void Decoding::Programmer(const std::string& text, const std::string& detail) {
    result_.Listhata.push_back(text);
    result_.problemDetails.push_back(detail.empty() ? Detail(text) : detail + " - " + text);
}

void Decoding::SetError(const std::string& text, bool listed, const std::string& detail) {
    // A later stop overwrites an earlier one, so errorText holds the last.
    result_.errorText = text;
    if (listed) Important(text, detail);
}

bool Decoding::StopFirstRecordUnknown(const std::string& why) {
    // The text goes to errorText and to the details but not to ListOnemliHatalar; returning false
    // lets a step end with return StopFirstRecordUnknown(...).
    result_.errorText = problem::kFirstRecordUnknown;
    result_.problemDetails.push_back(Detail(why) + " - " + problem::kFirstRecordUnknown);
    return false;
}

void Decoding::ReportNonDigitField() {
    if (firstNonDigit_ == std::string_view::npos) return;
    const std::string position = std::to_string(firstNonDigit_);
    // The detail shows the byte offset and the three bytes after conversion by Cp1254ToUtf8.
    Important(problem::kNonDigit + position,
              Detail("bayt " + position + ": \"" +
                     Cp1254ToUtf8(image_.substr(firstNonDigit_, raw::kFieldLength)) + "\""));
}

}  // namespace detail

RawFileCorrections ReadRawFileCorrections(std::string_view fileName,
                                          const std::filesystem::path& dataFolder) {
    RawFileCorrections corrections;
    corrections.Tarih0 = ReadAdditionalInfo("Tarih0", fileName, dataFolder);
    corrections.Tarih1 = ReadAdditionalInfo("Tarih1", fileName, dataFolder);
    corrections.Ngun = ReadAdditionalInfo("Ngun", fileName, dataFolder);
    corrections.ExtremDuzelt = ReadAdditionalInfo("ExtremDuzelt", fileName, dataFolder);
    corrections.specialShift = ReadSpecialFileShift(dataFolder, fileName).intervals;
    return corrections;
}

namespace {

// A result before the file is read: the kind its name gives, everything else reset.
RawFileResult FreshResult(std::string_view fileName) {
    RawFileResult result;
    result.fileName = std::string(fileName);
    const char last = fileName.empty() ? '\0' : fileName.back();
    // A name ending in R or r marks a ring file; an empty name gives a normal one.
    result.setup.RecordKind = last == 'R' || last == 'r' ? RecordKind::Ring : RecordKind::Normal;
    return result;
}

// The whole file, read into a string of its size at once: a year of one-minute readings is
// a few megabytes, which a string grown piece by piece would copy and touch twice over.
std::optional<std::string> ReadImage(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    auto readSome = [fd](char* into, size_t room) {
        ssize_t got;
        do got = ::read(fd, into, room);
        while (got < 0 && errno == EINTR);
        return got;
    };
    struct stat status {};
    std::string bytes;
    // The buffer is allocated once at the size fstat reports. When fstat fails or reports 0, the
    // string stays empty and the second loop reads everything.
    if (::fstat(fd, &status) == 0 && status.st_size > 0) {
        bytes.reserve(static_cast<size_t>(status.st_size));
        PrefaultForWriting(bytes.data(), static_cast<size_t>(status.st_size));
        bytes.resize(static_cast<size_t>(status.st_size));
    }
    size_t size = 0;
    ssize_t got = 1;
    while (size < bytes.size() && (got = readSome(bytes.data() + size, bytes.size() - size)) > 0)
        size += static_cast<size_t>(got);
    // Cut back to what was read, for a file that shrank after fstat.
    bytes.resize(size);
    // Whatever the file holds beyond the size it had.
    char more[1 << 16];
    // Runs only when the first loop ended without end-of-file or error: got is still positive when
    // the size was reached or when no read was tried.
    while (got > 0 && (got = readSome(more, sizeof more)) > 0)
        bytes.append(more, static_cast<size_t>(got));
    ::close(fd);
    // A read error at any point discards all the bytes.
    if (got < 0) return std::nullopt;
    return bytes;
}

void Refuse(RawFileResult& result, const char* text, const std::string& why) {
    result.errorText = text;
    result.ListOnemliHatalar.push_back(text);
    result.problemDetails.push_back(result.fileName + ": " + why + " - " + text);
}

}  // namespace

RawFileResult DecodeRawImage(std::string_view fileName, std::string_view image,
                             const RawFileCorrections& corrections,
                             const ProgramSettings& settings) {
    RawFileResult result = FreshResult(fileName);
    result.fileLength = image.size();
    detail::Decoding decoding(fileName, image, corrections, settings, result);
    // ComputeTimeBase needs the header's counts, so it runs only when the first step did not stop;
    // the non-digit report runs either way.
    if (decoding.DecodeHeaderAndBlock()) decoding.ComputeTimeBase();
    decoding.ReportNonDigitField();
    return result;
}

RawFileResult ReadRawFile(std::string_view fileName, const ProgramSettings& settings) {
    const std::filesystem::path dataFolder(settings.DataDirectory);
    std::optional<std::filesystem::path> path;
    // An empty name is looked up nowhere and is reported as missing.
    if (!fileName.empty()) path = FindIgnoringCase(dataFolder, fileName);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        RawFileResult result = FreshResult(fileName);
        Refuse(result, problem::kFileMissing, "veri klasöründe yok: " + settings.DataDirectory);
        return result;
    }
    auto bytes = ReadImage(*path);
    if (!bytes) {
        RawFileResult result = FreshResult(fileName);
        Refuse(result, problem::kFileUnreadable, path->string());
        return result;
    }
    // The bytes move into the shared string before decoding, so the view that is decoded and
    // result.image are one buffer and nothing is copied.
    auto image = std::make_shared<const std::string>(std::move(*bytes));
    RawFileResult result =
        DecodeRawImage(fileName, *image, ReadRawFileCorrections(fileName, dataFolder), settings);
    result.image = std::move(image);
    return result;
}

std::string DecodeLevel(std::string_view six, const SetupParameters& setup) {
    return DecodeLevel(six, setup.UnitCode);
}

}  // namespace kovu3
