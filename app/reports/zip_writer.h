#pragma once
// Writing a zip archive straight into a file, entry after entry. The compressed bytes of an
// entry are ready before it is written: copied as another archive stored them, or deflated
// here in one or more pieces. Pieces deflated apart join into one entry, so the rows of a
// sheet can be compressed as they are made while its heading, which tells the sheet's
// extent, is compressed last and still written first.

#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/file_io.h"

namespace kovu3 {

// Deflate levels: the rows of long sheets for speed, everything small for size.
inline constexpr int kFastDeflateLevel = 2;
inline constexpr int kSmallDeflateLevel = 6;

// Bytes deflated as they come, as a zip entry holds them (raw deflate). The compressed bytes
// stay in memory up to a few megabytes and go to an unnamed temporary file beyond that, so
// a sheet of any length is written in the same memory.
class DeflateStream final {
  public:
    // A stream for a few kilobytes (`small`) gets by with a small window and tables, which
    // are quicker to set up.
    explicit DeflateStream(int level, bool small = false);
    ~DeflateStream();
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    void Write(std::string_view bytes);
    // Ends the stream. A stream that is not `last` ends on a flush block, so that another
    // stream can follow it in the same entry; the last stream of an entry closes it.
    void Finish(bool last);
    bool Finished() const { return finished_; }

    uint32_t Crc() const { return crc_; }
    uint64_t Size() const { return size_; }  // before compression
    uint64_t CompressedSize() const { return compressedSize_; }
    // What went wrong (a temporary file that could not be written); empty when nothing did.
    const std::string& Error() const { return error_; }

    // Writes the compressed bytes into `out`; false (and Error) when they cannot be read back.
    [[nodiscard]] bool CopyTo(ReplacingFile& out);

  private:
    void Deflate(std::string_view bytes, int flush);
    void Keep(const char* data, size_t size);

    struct Compressor;
    std::unique_ptr<Compressor> compressor_;
    std::string memory_;  // the compressed bytes while they are few
    int spill_ = -1;      // then the temporary file that holds them
    uint32_t crc_ = 0;
    uint64_t size_ = 0;
    uint64_t compressedSize_ = 0;
    bool finished_ = false;
    std::string error_;
};

// The fields of an entry's headers.
struct ZipEntryInfo {
    std::string name;
    uint16_t method = 0;  // 0 stored, 8 deflated
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    std::time_t modified = 0;
};

class ZipWriter final {
  public:
    explicit ZipWriter(ReplacingFile& out) : out_(out) {}

    // Writes the entry's header; its compressed bytes follow through Data, exactly
    // `info.compressedSize` of them.
    void Begin(const ZipEntryInfo& info);
    void Data(std::string_view compressed) { out_.Write(compressed); }

    // An entry of finished deflate streams joined in order (the last one ended as last).
    [[nodiscard]] std::string AddDeflated(const std::string& name,
                                          std::span<DeflateStream* const> pieces,
                                          std::time_t modified);

    // Writes the central directory. Empty on success, else what is wrong (an archive too
    // large for the plain zip format).
    [[nodiscard]] std::string Finish();

  private:
    struct Written {
        ZipEntryInfo info;
        uint64_t offset = 0;
    };
    ReplacingFile& out_;
    std::vector<Written> entries_;
};

}  // namespace kovu3
