/*
 * Writes zip archives front to back. DeflateStream deflates bytes as raw deflate and tracks their
 * CRC-32 and both sizes; it keeps the output in memory up to kKeptInMemory, then in an unlinked
 * temporary file. ZipWriter writes each entry's local header from sizes known in advance and
 * records its offset; the data follows through Data or, in AddDeflated, by copying the streams
 * joined into one entry. Finish writes the central directory and end record last. No data
 * descriptors or Zip64 records are written, so every size and offset must fit in 32 bits.
 */
#include "reports/zip_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kovu3 {
namespace {

// Compressed bytes up to this size stay in memory: a sheet of a 10-minute year does.
constexpr size_t kKeptInMemory = 4u << 20;
// kChunk caps the deflate output buffer, and kCopyBlock is the read size when copying back from
// the temporary file. kZipLimit is the largest 32-bit field value, which Finish rejects.
constexpr size_t kChunk = 1u << 16;
constexpr size_t kCopyBlock = 1u << 20;
constexpr uint64_t kZipLimit = 0xFFFFFFFFu;

// An unnamed file in the temporary folder; it goes with the last descriptor.
int OpenTemporaryFile(std::string& error) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    // O_TMPFILE makes a file with no name, gone when its last descriptor closes; the open fails
    // where the kernel or file system lacks it.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // A file system without unnamed files: a named one, removed at once.
    std::string pattern = (folder / "kovu3-XXXXXX").string();
    fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = "Cannot make a temporary file in " + folder.string() + ": " + std::strerror(errno);
        return -1;
    }
    ::unlink(pattern.c_str());
    return fd;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        // An interrupted write is retried; a write of zero bytes counts as failure so the loop
        // cannot spin.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Little-endian, as zip headers are; only the low 16 bits are kept, so callers clamp or check
// wider values first.
void Put16(std::string& out, uint64_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint64_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, (value >> 16) & 0xFFFF);
}

struct DosTime {
    uint16_t time = 0;
    // A DOS date packs (year-1980)<<9 | month<<5 | day.
    uint16_t date = (1 << 5) | 1;  // 1 January 1980, the earliest a zip file can say
};

DosTime ToDos(std::time_t when) {
    DosTime dos;
    std::tm local{};
    // A failed conversion or a year before 1980 keeps the default.
    if (!localtime_r(&when, &local) || local.tm_year < 80) return dos;
    dos.time =
        static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    dos.date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                     local.tm_mday);
    return dos;
}

// Bit 11: the name is UTF-8.
uint16_t NameFlags(const std::string& name) {
    // Any byte of 0x80 or above sets the flag; pure ASCII names need none.
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) return 1 << 11;
    return 0;
}

}  // namespace

struct DeflateStream::Compressor {
    z_stream z{};
    std::vector<unsigned char> out;
};

DeflateStream::DeflateStream(int level, bool small) : compressor_(std::make_unique<Compressor>()) {
    // A negative window size: raw deflate without the zlib wrapper, as zip entries hold it.
    const int windowBits = small ? 12 : 15;
    const int memoryLevel = small ? 4 : 8;
    if (deflateInit2(&compressor_->z, level, Z_DEFLATED, -windowBits, memoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        error_ = "Cannot start compressing";
        // With no compressor, Write and Finish do nothing, and AddDeflated reports error_.
        compressor_.reset();
    }
}

DeflateStream::~DeflateStream() {
    if (compressor_) deflateEnd(&compressor_->z);
    if (spill_ >= 0) ::close(spill_);
}

void DeflateStream::Write(std::string_view bytes) {
    if (!compressor_ || bytes.empty()) return;
    // size_ and crc_ cover the uncompressed bytes that go into the zip headers.
    size_ += bytes.size();
    while (!bytes.empty()) {
        // zlib counts in 32 bits.
        size_t piece = std::min<size_t>(bytes.size(), 1u << 30);
        crc_ = static_cast<uint32_t>(
            crc32(crc_, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(piece)));
        Deflate(bytes.substr(0, piece), Z_NO_FLUSH);
        bytes.remove_prefix(piece);
    }
}

void DeflateStream::Finish(bool last) {
    // finished_ is set even when the compressor failed, so AddDeflated reports the error rather
    // than an unfinished stream.
    if (finished_) return;
    finished_ = true;
    if (!compressor_) return;
    // Z_SYNC_FLUSH ends on a byte boundary without the final-block bit, so the next stream's bytes
    // can follow directly; Z_FINISH marks the final block.
    Deflate({}, last ? Z_FINISH : Z_SYNC_FLUSH);
    deflateEnd(&compressor_->z);
    compressor_.reset();
}

void DeflateStream::Deflate(std::string_view bytes, int flush) {
    z_stream& z = compressor_->z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    std::vector<unsigned char>& out = compressor_->out;
    // The buffer is sized once, to the first input's bound plus 64 but no more than kChunk, so a
    // small stream doesn't take 64 KiB. Larger later inputs are drained through the loop.
    if (out.empty()) out.resize(std::min<size_t>(kChunk, deflateBound(&z, bytes.size()) + 64));
    do {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        if (deflate(&z, flush) == Z_STREAM_ERROR) {
            error_ = "Cannot compress";
            return;
        }
        Keep(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
}

void DeflateStream::Keep(const char* data, size_t size) {
    // Once an error is set, nothing more is kept or counted.
    if (size == 0 || !error_.empty()) return;
    compressedSize_ += size;
    // The first chunk that would take memory past kKeptInMemory moves everything into the
    // temporary file; all later chunks go there too.
    if (spill_ < 0 && memory_.size() + size <= kKeptInMemory) {
        memory_.append(data, size);
        return;
    }
    if (spill_ < 0) {
        spill_ = OpenTemporaryFile(error_);
        if (spill_ < 0) return;
        if (!WriteAll(spill_, memory_.data(), memory_.size())) {
            error_ = std::string("Cannot write a temporary file: ") + std::strerror(errno);
            return;
        }
        // Swapping with an empty string frees the capacity, which clear would keep.
        std::string().swap(memory_);
    }
    if (!WriteAll(spill_, data, size))
        error_ = std::string("Cannot write a temporary file: ") + std::strerror(errno);
}

bool DeflateStream::CopyTo(ReplacingFile& out) {
    if (!error_.empty()) return false;
    if (spill_ < 0) {
        out.Write(memory_);
        return true;
    }
    std::string block(kCopyBlock, '\0');
    // pread reads by offset and leaves the file position that Keep's writes use; reading stops at
    // compressedSize_.
    for (uint64_t at = 0; at < compressedSize_;) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(block.size(), compressedSize_ - at));
        ssize_t got = ::pread(spill_, block.data(), want, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        // Reading zero bytes before compressedSize_ means the file is shorter than counted.
        if (got <= 0) {
            error_ = "Cannot read back a temporary file";
            return false;
        }
        out.Write(std::string_view(block.data(), static_cast<size_t>(got)));
        at += static_cast<uint64_t>(got);
    }
    return true;
}

void ZipWriter::Begin(const ZipEntryInfo& info) {
    // The offset is taken before the header is written, for the central directory.
    entries_.push_back({info, out_.Size()});
    DosTime dos = ToDos(info.modified);
    std::string header;
    Put32(header, 0x04034b50);
    Put16(header, 20);  // version needed: deflate
    Put16(header, NameFlags(info.name));
    Put16(header, info.method);
    Put16(header, dos.time);
    Put16(header, dos.date);
    Put32(header, info.crc);
    // Clamped so that Put32 does not wrap; Finish rejects such an entry.
    Put32(header, std::min(info.compressedSize, kZipLimit));
    Put32(header, std::min(info.size, kZipLimit));
    Put16(header, info.name.size());
    Put16(header, 0);  // no extra field
    header += info.name;
    out_.Write(header);
}

std::string ZipWriter::AddDeflated(const std::string& name, std::span<DeflateStream* const> pieces,
                                   std::time_t modified) {
    ZipEntryInfo info{name, 8, 0, 0, 0, modified};
    for (const DeflateStream* piece : pieces) {
        // Every piece is checked before the header is written.
        if (!piece->Error().empty()) return name + ": " + piece->Error();
        if (!piece->Finished()) return name + ": its data was not finished";
        // crc32_combine gives the CRC of the joined data from both CRCs and the second length, so
        // no piece is read twice. While size is 0 the piece's own CRC is taken, which is right
        // because the CRC of nothing is 0.
        info.crc = info.size == 0
                       ? piece->Crc()
                       : static_cast<uint32_t>(crc32_combine(info.crc, piece->Crc(),
                                                             static_cast<z_off_t>(piece->Size())));
        info.size += piece->Size();
        info.compressedSize += piece->CompressedSize();
    }
    Begin(info);
    for (DeflateStream* piece : pieces) {
        if (!piece->CopyTo(out_)) return name + ": " + piece->Error();
    }
    return {};
}

std::string ZipWriter::Finish() {
    // The central directory starts where the last entry ends.
    const uint64_t start = out_.Size();
    std::string directory;
    for (const Written& entry : entries_) {
        const ZipEntryInfo& info = entry.info;
        // Values of 0xFFFFFFFF in these fields would signal Zip64 to readers, hence >=.
        if (info.size >= kZipLimit || info.compressedSize >= kZipLimit || entry.offset >= kZipLimit)
            return "the part " + info.name + " is too large for a workbook";
        DosTime dos = ToDos(info.modified);
        Put32(directory, 0x02014b50);
        // The high byte 3 means Unix, and the low byte 20 means zip 2.0.
        Put16(directory, (3 << 8) | 20);  // made on Unix, zip 2.0
        Put16(directory, 20);
        Put16(directory, NameFlags(info.name));
        Put16(directory, info.method);
        Put16(directory, dos.time);
        Put16(directory, dos.date);
        Put32(directory, info.crc);
        Put32(directory, info.compressedSize);
        Put32(directory, info.size);
        Put16(directory, info.name.size());
        Put16(directory, 0);                        // extra field
        Put16(directory, 0);                        // comment
        Put16(directory, 0);                        // disk
        Put16(directory, 0);                        // internal attributes
        Put32(directory, uint64_t{0100644} << 16);  // a plain file, rw-r--r--
        Put32(directory, entry.offset);
        directory += info.name;
    }
    // The entry counts are 16-bit fields and the directory offset is a 32-bit field.
    if (entries_.size() > 0xFFFF || start >= kZipLimit) return "too many parts for a workbook";
    std::string end;
    Put32(end, 0x06054b50);
    // Disk numbers are 0 for a single-disk archive; the final 0 is the comment length.
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, entries_.size());
    Put16(end, entries_.size());
    Put32(end, directory.size());
    Put32(end, start);
    Put16(end, 0);
    out_.Write(directory);
    out_.Write(end);
    return {};
}

}  // namespace kovu3
