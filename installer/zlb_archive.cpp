/*
 * Reads the installer's .dsk archives and extracts their members. OpenArchive checks the CRC-32 of
 * every byte before the trailer, then ReadList loads the member list through a BlockReader and
 * requires that it ends exactly where the trailer begins. Only then is open_ set, which FileCount,
 * GetFileEntry and ExtractAll require. ExtractAll reopens the file and hands each member in order
 * to ExtractMember. ExtractMember checks the entry, and CopyMember streams the data into a
 * MemberFile beside the member's place while computing the CRC. MemberFile::Place then renames the
 * file over the place, and progress flows through Report.
 */
#include "installer/zlb_archive.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "installer/block_reader.h"
#include "installer/member_path.h"
#include "shell/text_codec.h"

namespace kovu3 {
namespace {

// Deflate cannot expand its input more than about 1032 times: a packed member list that
// would need more is a lie of the trailer, refused before anything is allocated.
constexpr uint64_t kMaxInflateRatio = 1032;

// A size that cannot be read counts as 0: OpenArchive then refuses the file as too short, and
// ExtractAll works with a data end of 0.
uint64_t FileSize(const fs::path& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<uint64_t>(size);
}

ArchiveError CorruptMember(uint32_t index, std::string detail) {
    return ArchiveError("File (" + std::to_string(index) + ") is corrupt", std::move(detail));
}

// Eight uppercase hex digits, zero padded: 0x1A2B gives "00001A2B".
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// The longest name a folder entry may have on the file systems an installation lives on.
constexpr size_t kLongestEntryName = 255;

// A name beside `place` that no other extraction of this process uses; the member's own name
// first, so a file left by a crash tells whose it was, unless that would make it too long.
fs::path TemporaryBeside(const fs::path& place) {
    // The process id keeps processes apart, and the atomic counter keeps extractions within one
    // process apart.
    static std::atomic<unsigned> counter{0};
    const std::string suffix = ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    std::string name = place.filename().string();
    // A 250-character name plus ".tmp12345-0" (11 characters) makes 261 > 255, so the temporary
    // becomes "member.tmp12345-0".
    if (name.size() + suffix.size() > kLongestEntryName) name = "member";
    return place.parent_path() / (name + suffix);
}

}  // namespace

class TZLBArchive::MemberFile final {
  public:
    // `status` is what stands at the place now (links not followed).
    MemberFile(const fs::path& place, fs::file_status status) : place_(place) {
        // Refused as writing into the place itself would be, before any byte is extracted.
        if (fs::is_directory(status)) throw CannotCreate(place_, EISDIR);
        // AT_EACCESS checks with the effective ids; an existing file the user may not write is
        // refused, even though the rename could replace it.
        if (fs::is_regular_file(status) &&
            faccessat(AT_FDCWD, place_.c_str(), W_OK, AT_EACCESS) != 0) {
            throw CannotCreate(place_, errno);
        }
        // A name that is taken (a file left by an earlier crash) is never written through.
        for (int attempt = 0; fd_ < 0; ++attempt) {
            // Each attempt draws a new counter value, and O_EXCL never opens an existing file or
            // link, so at most 101 names are tried.
            path_ = TemporaryBeside(place_);
            fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            // Any error other than EEXIST fails at once.
            if (fd_ < 0 && (errno != EEXIST || attempt == 100)) throw CannotCreate(path_, errno);
        }
        // A replaced file keeps its mode, as it did when it was overwritten in place.
        struct stat old;
        // The status passed in came from symlink_status, so only a real file (not a link) has its
        // mode copied; masking with 0777 drops setuid, setgid and sticky bits. If stat fails, the
        // open's 0666 less umask stays.
        if (fs::is_regular_file(status) && stat(place_.c_str(), &old) == 0 &&
            fchmod(fd_, old.st_mode & 0777) != 0) {
            // errno is saved because close and unlink may change it.
            const int error = errno;
            close(fd_);
            unlink(path_.c_str());
            throw CannotCreate(path_, error);
        }
    }
    MemberFile(const MemberFile&) = delete;
    MemberFile& operator=(const MemberFile&) = delete;
    // A member that did not reach its place leaves no temporary file behind.
    ~MemberFile() {
        if (fd_ >= 0) close(fd_);
        // This also removes the temporary when Place closed the descriptor but the rename failed.
        if (!placed_) unlink(path_.c_str());
    }

    void Write(std::string_view bytes) {
        // Short writes are continued and EINTR is retried; any other error throws, and the
        // destructor removes the temporary.
        while (!bytes.empty()) {
            const ssize_t written = write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) throw CannotWrite(errno);
            bytes.remove_prefix(static_cast<size_t>(written));
        }
    }

    // On disk first, then renamed over the place: a crash leaves the old file or the new one.
    void Place() {
        if (fsync(fd_) != 0) throw CannotWrite(errno);
        const int fd = fd_;
        // fd_ is cleared before close, so the destructor never closes it a second time even when
        // close fails.
        fd_ = -1;
        if (close(fd) != 0) throw CannotWrite(errno);
        if (rename(path_.c_str(), place_.c_str()) != 0) throw CannotCreate(place_, errno);
        // Set only after a successful rename, so the destructor leaves the placed file alone.
        placed_ = true;
    }

  private:
    // The message names the member's place; the detail names the file that failed, either the
    // temporary or the place.
    ArchiveError CannotCreate(const fs::path& file, int error) const {
        return ArchiveError("Unable to create file (" + place_.string() + ")",
                            file.string() + ": " + std::strerror(error));
    }
    ArchiveError CannotWrite(int error) const {
        return ArchiveError("Unable to write file (" + place_.string() + ")",
                            path_.string() + ": " + std::strerror(error));
    }

    fs::path place_;
    fs::path path_;
    int fd_ = -1;
    bool placed_ = false;
};

// progress_ is updated even without a callback. The percentage is rounded to nearest: 1 of 3 gives
// (100+1)/3 = 33, 2 of 3 gives (200+1)/3 = 67, and an expected count of 0 gives 0.
void TZLBArchive::Report(ProgressKind kind, std::string message, uint64_t done, uint64_t expected) {
    progress_ = {kind, std::move(message), done, expected};
    if (!OnProgress) return;
    int percent = expected == 0 ? 0 : static_cast<int>((done * 100 + expected / 2) / expected);
    OnProgress(progress_.message, percent);
}

void TZLBArchive::CloseArchive() {
    archiveName_.clear();
    trailer_ = {};
    entries_.clear();
    open_ = false;
}

bool TZLBArchive::OpenArchive(const fs::path& path) {
    // Closing first means a failed open never leaves the previous archive's entries in use.
    CloseArchive();
    archiveName_ = path;
    // An empty path is the only failure reported by returning false; every other failure throws.
    if (path.empty()) return false;
    std::error_code ec;
    if (!fs::exists(path, ec)) throw ArchiveError("Archive file not found", path.string());
    const std::string cannotOpen = "Unable to open file (" + path.string() + ")";
    if (fs::is_directory(path, ec)) throw ArchiveError(cannotOpen, path.string() + ": a folder");
    std::ifstream archive(path, std::ios::binary);
    if (!archive) throw ArchiveError(cannotOpen, path.string() + ": " + std::strerror(errno));

    const uint64_t size = FileSize(path);
    // The corrupted lambda clears the name and the trailer; the entries were already cleared by
    // CloseArchive.
    auto corrupted = [&](const std::string& why) {
        archiveName_.clear();
        trailer_ = {};
        return ArchiveError("The archive file appears to be corrupted", path.string() + ": " + why);
    };
    // A size of 0 from an unreadable file also ends here.
    if (size < dsk::kTrailerSize) {
        throw corrupted(std::to_string(size) + " bytes are too few to hold the 36-byte trailer");
    }
    const uint64_t dataEnd = size - dsk::kTrailerSize;
    uint32_t crc = 0;
    std::array<char, dsk::kChecksumBlockSize> block;
    // A 25000-byte file has dataEnd 24964, which is read in blocks of 10240, 10240 and 4484 bytes.
    for (uint64_t done = 0; done < dataEnd;) {
        auto wanted =
            static_cast<std::streamsize>(std::min<uint64_t>(block.size(), dataEnd - done));
        archive.read(block.data(), wanted);
        if (archive.gcount() != wanted) throw corrupted("cannot read byte " + std::to_string(done));
        crc = dsk::Crc32(crc, std::string_view(block.data(), static_cast<size_t>(wanted)));
        done += static_cast<uint64_t>(wanted);
    }
    // After the loop the stream stands at dataEnd, so the trailer read follows directly.
    archive.read(reinterpret_cast<char*>(trailer_.data()), dsk::kTrailerSize);
    if (archive.gcount() != static_cast<std::streamsize>(dsk::kTrailerSize)) {
        throw corrupted("cannot read the trailer at byte " + std::to_string(dataEnd));
    }
    if (uint32_t stored = dsk::ReadLe32(&trailer_[dsk::trailer::kCrc]); stored != crc) {
        throw corrupted("the trailer at byte " + std::to_string(dataEnd) + " gives CRC-32 " +
                        Hex(stored) + ", the " + std::to_string(dataEnd) +
                        " bytes before it give " + Hex(crc));
    }

    // ReadList throws on failure, so open_ and the callback are reached only for a readable list.
    ReadList(archive, size);
    open_ = true;
    if (OnArchiveOpened) OnArchiveOpened();
    Report(ProgressKind::Finished, archiveName_.string(), 0, 0);
    return true;
}

void TZLBArchive::ReadList(std::istream& archive, uint64_t fileSize) {
    const std::string name = archiveName_.string();
    auto fail = [&](const std::string& why) {
        CloseArchive();
        return ArchiveError("Unable to read archive file list", name + ": " + why);
    };
    const uint64_t dataEnd = fileSize - dsk::kTrailerSize;
    const uint64_t count = dsk::ReadLe32(&trailer_[dsk::trailer::kCount]);
    const uint64_t listOffset = dsk::ReadLe32(&trailer_[dsk::trailer::kListOffset]);
    const bool packed = trailer_[dsk::trailer::kListPacked] != 0;
    // count comes from 32 bits, so listBytes (at most about 2^32 × 532) cannot overflow 64 bits.
    const uint64_t listBytes = count * dsk::kEntrySize;
    if (listOffset > dataEnd) {
        throw fail("the member list offset " + std::to_string(listOffset) +
                   " lies beyond the trailer at byte " + std::to_string(dataEnd));
    }
    const uint64_t available = dataEnd - listOffset;
    // With 100 bytes available and a packed list, the limit is 101 × 1032 = 104232, which allows
    // 195 entries (103740 bytes) and refuses 196 (104272).
    const uint64_t limit = packed ? (available + 1) * kMaxInflateRatio : available;
    if (listBytes > limit) {
        throw fail(std::to_string(count) + " members need " + std::to_string(listBytes) +
                   " list bytes, but only " + std::to_string(available) +
                   (packed ? " packed" : "") + " bytes lie between byte " +
                   std::to_string(listOffset) + " and the trailer");
    }

    std::string list;
    // The reservation is capped at 1 MiB; a larger list grows as it is read.
    list.reserve(static_cast<size_t>(std::min<uint64_t>(listBytes, 1 << 20)));
    dsk::BlockReader reader(archive, listOffset, dataEnd, packed);
    std::array<char, dsk::kStepSize> buffer;
    while (list.size() < listBytes) {
        size_t step =
            static_cast<size_t>(std::min<uint64_t>(buffer.size(), listBytes - list.size()));
        // A step that failed still appends what it produced, so the message can say how far the
        // read got.
        auto read = reader.Read(std::span<char>(buffer.data(), step));
        list.append(buffer.data(), read.produced);
        if (!read.problem.empty()) {
            throw fail("member list at byte " + std::to_string(listOffset) + ": " + read.problem +
                       " (" + std::to_string(list.size()) + " of " + std::to_string(listBytes) +
                       " bytes read)");
        }
        // Progress is reported only for packed lists, which need inflating.
        if (packed)
            Report(ProgressKind::ReadingList, "Extracting archive registry", list.size(),
                   listBytes);
    }
    // The trailer's own fields are outside the checksum: a damaged count, offset or packing
    // flag shows as a list that does not end where the trailer begins.
    if (count == 0 && listOffset == dataEnd) return;  // an empty archive may carry no list at all
    // For a packed list, Finish checks that the zlib stream ends here with its Adler-32 and gives
    // nothing more.
    if (std::string problem = reader.Finish(); !problem.empty())
        throw fail("member list: " + problem);
    // A stored list of 2 entries from byte 1000 ends at 2064; if the trailer begins at 2064 the
    // list is accepted, and if a damaged count says 1 the list ends at 1532 and is refused.
    if (reader.EndPosition() != dataEnd) {
        throw fail("the member list of " + std::to_string(count) + " entries from byte " +
                   std::to_string(listOffset) + " ends at byte " +
                   std::to_string(reader.EndPosition()) + ", but the trailer begins at byte " +
                   std::to_string(dataEnd));
    }
    entries_.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < entries_.size(); ++i) {
        std::memcpy(entries_[i].bytes.data(), list.data() + i * dsk::kEntrySize, dsk::kEntrySize);
    }
}

uint32_t TZLBArchive::FileCount() const {
    // Both accessors throw while no archive is open rather than returning an empty result.
    if (!open_) throw ArchiveError("No archive is currently open", "");
    return static_cast<uint32_t>(entries_.size());
}

const dsk::ArchiveEntry& TZLBArchive::GetFileEntry(int64_t index) const {
    if (!open_) throw ArchiveError("No archive is currently open", "");
    if (index < 0 || static_cast<uint64_t>(index) >= entries_.size()) {
        throw ArchiveError("Index out of bounds", "member " + std::to_string(index) + " of " +
                                                      std::to_string(entries_.size()));
    }
    return entries_[static_cast<size_t>(index)];
}

void TZLBArchive::ExtractAll(std::string_view targetFolder) {
    if (!open_) throw ArchiveError("No archive is currently open", "");
    // Each call opens its own stream by name, separate from the one used by OpenArchive.
    std::ifstream archive(archiveName_, std::ios::binary);
    if (!archive) {
        throw ArchiveError("Unable to open file (" + archiveName_.string() + ")",
                           archiveName_.string() + ": " + std::strerror(errno));
    }
    const uint64_t size = FileSize(archiveName_);
    // This guard keeps the subtraction from wrapping when the size reads as 0.
    const uint64_t dataEnd = size > dsk::kTrailerSize ? size - dsk::kTrailerSize : 0;
    const std::string target = dsk::NormalizeTargetFolder(targetFolder);
    // Members are extracted in list order; the first exception stops the loop, and the members
    // already placed stay.
    for (uint32_t i = 0; i < entries_.size(); ++i) ExtractMember(archive, dataEnd, i, target);
    Report(ProgressKind::Finished, archiveName_.string(), 0, 0);
}

void TZLBArchive::ExtractMember(std::istream& archive, uint64_t dataEnd, uint32_t index,
                                const std::string& target) {
    const dsk::ArchiveEntry& entry = entries_[index];
    const std::string where = archiveName_.string() + ", member " + std::to_string(index) + " \"" +
                              Cp1254ToUtf8(entry.FileName()) + "\": ";
    // Everything that can be known from the entry is checked before anything is written.
    dsk::MemberPlace place = dsk::PlaceOfMember(entry.Folder(), entry.FileName(), ExtractWithPath);
    // A problem with the member's place is thrown before any folder or file is touched.
    if (!place.problem.empty()) throw CorruptMember(index, where + place.problem);
    const uint64_t offset = entry.Offset();
    if (offset > dataEnd) {
        throw CorruptMember(index, where + "its data offset " + std::to_string(offset) +
                                       " lies beyond the member data ending at byte " +
                                       std::to_string(dataEnd));
    }
    // Only stored members are bounded here; a packed member's reading is bounded by dataEnd in
    // BlockReader. Both operands come from 32-bit fields, so the 64-bit sum cannot overflow.
    if (entry.Stored() && offset + entry.Size() > dataEnd) {
        throw CorruptMember(index, where + std::to_string(entry.Size()) +
                                       " stored bytes from byte " + std::to_string(offset) +
                                       " run past the member data ending at byte " +
                                       std::to_string(dataEnd));
    }
    // The target is checked after the entry, so a corrupt entry is reported first; an archive with
    // no members never reaches this check.
    if (target.empty()) {
        throw ArchiveError("Unable to create destination path", where + "no target folder given");
    }

    const fs::path file = fs::path(target) / place.relative;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::error_code isFolderError;
    // The error code from create_directories supplies the detail only when the folder did not come
    // about.
    if (!fs::is_directory(file.parent_path(), isFolderError)) {
        throw ArchiveError(
            "Unable to create destination path",
            file.parent_path().string() + ": " + (ec ? ec.message() : "not a folder"));
    }
    // symlink_status sees a link at the place as a link rather than as its target.
    const auto status = fs::symlink_status(file, ec);
    // A false answer from OnReplaceFile skips the member silently; with no callback set, existing
    // files are replaced.
    if (fs::exists(status) && OnReplaceFile && !OnReplaceFile(file)) return;

    // A link left at the member's place is replaced by the rename, never followed out of the
    // target.
    MemberFile out(file, status);
    CopyMember(archive, dataEnd, index, out, where);
    // If CopyMember throws, Place is skipped, and the MemberFile destructor removes the temporary
    // while the old file stays untouched.
    out.Place();
    if (OnFileExtracted) OnFileExtracted(file);
}

void TZLBArchive::CopyMember(std::istream& archive, uint64_t dataEnd, uint32_t index,
                             MemberFile& out, const std::string& where) {
    const dsk::ArchiveEntry& entry = entries_[index];
    const std::string message = "Extracting " + Cp1254ToUtf8(entry.FileName());
    // The block is inflated when the entry is not marked as stored, and is never read past
    // dataEnd.
    dsk::BlockReader reader(archive, entry.Offset(), dataEnd, !entry.Stored());
    std::array<char, dsk::kStepSize> buffer;
    const uint64_t size = entry.Size();
    uint64_t done = 0;
    uint32_t crc = 0;
    while (done < size) {
        size_t step = static_cast<size_t>(std::min<uint64_t>(buffer.size(), size - done));
        auto read = reader.Read(std::span<char>(buffer.data(), step));
        // Only what was read or inflated is written, even when the step failed.
        out.Write(std::string_view(buffer.data(), read.produced));
        // The CRC covers exactly the bytes written to the file.
        crc = dsk::Crc32(crc, std::string_view(buffer.data(), read.produced));
        done += read.produced;
        // A failed step throws after its partial output was written; the unplaced temporary is
        // deleted afterwards.
        if (!read.problem.empty()) {
            throw CorruptMember(index, where + read.problem + " (" + std::to_string(done) + " of " +
                                           std::to_string(size) + " bytes extracted)");
        }
        Report(ProgressKind::Extracting, message, done, size);
    }
    // An empty member may come without any block; others must end where their size says.
    if (std::string problem = size > 0 ? reader.Finish() : ""; !problem.empty()) {
        throw CorruptMember(index, where + problem);
    }
    // With CheckCRC off, the entry's CRC is not compared at all.
    if (CheckCRC && crc != entry.Crc()) {
        throw CorruptMember(index, where + "the extracted data give CRC-32 " + Hex(crc) +
                                       ", the entry says " + Hex(entry.Crc()));
    }
}

}  // namespace kovu3
