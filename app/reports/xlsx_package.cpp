/*
 * Reads an XLSX workbook kept in memory as a zip archive and writes it back with some parts
 * changed. FromBytes indexes the archive's entries by name, ignoring ASCII case, and keeps them in
 * archive order. Read, Replace and Remove work only on that index: a replacement or removal is
 * held in the Entry and does not touch the archive. WriteTo then writes each entry that was not
 * removed, in that order. An entry's bytes come from the caller's compressed pieces if given, or
 * else from its deflated replacement, or else from its stored bytes copied as they are; parts that
 * are new to the archive are added at the end.
 */
#include "reports/xlsx_package.h"

#include <zip.h>

#include <ctime>

#include "reports/zip_writer.h"

namespace kovu3 {
namespace {

// A sheet of a year's readings is a few megabytes; a part claiming more than this is a
// damaged or hostile archive, not a workbook.
constexpr zip_uint64_t kMaxPartSize = 256u << 20;

// Only A to Z are folded, so two names that differ in other letters or bytes stay distinct.
std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// The message is copied before zip_error_fini, which releases the error's storage.
std::string ErrorText(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

}  // namespace

// The package keeps the image because the buffer source reads from it in place; with 0 as the free
// flag, libzip leaves the buffer alone. ZIP_CHECKCONS makes the open fail on an inconsistent
// archive.
XlsxPackage::Opened XlsxPackage::FromBytes(std::string image) {
    std::unique_ptr<XlsxPackage> package(new XlsxPackage);
    package->image_ = std::move(image);
    zip_error_t error;
    zip_error_init(&error);
    package->source_ =
        zip_source_buffer_create(package->image_.data(), package->image_.size(), 0, &error);
    if (!package->source_) return {nullptr, ErrorText(&error)};
    package->archive_ = zip_open_from_source(package->source_, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!package->archive_) {
        // An archive that failed to open does not own the source, so it is freed here.
        zip_source_free(package->source_);
        package->source_ = nullptr;
        return {nullptr, ErrorText(&error)};
    }
    // byName_ maps each lowercased name to its position in entries_. For example,
    // "xl/Workbook.xml" followed by "xl/workbook.xml" keeps only the first of the two. Entries
    // that have no name are skipped.
    zip_int64_t count = zip_get_num_entries(package->archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(package->archive_, static_cast<zip_uint64_t>(i), 0);
        if (!name) continue;
        // A name stored twice cannot be written back; the first one is the part.
        if (!package->byName_.emplace(LowerAscii(name), package->entries_.size()).second) continue;
        package->entries_.push_back(Entry{name, i, std::nullopt, false});
    }
    return {std::move(package), {}};
}

XlsxPackage::~XlsxPackage() {
    if (archive_) zip_discard(archive_);  // also frees source_
}

// A removed entry keeps its slot in byName_, so a later Replace of the same name brings it back in
// the same place.
const XlsxPackage::Entry* XlsxPackage::FindEntry(std::string_view name) const {
    auto found = byName_.find(LowerAscii(name));
    if (found == byName_.end() || entries_[found->second].removed) return nullptr;
    return &entries_[found->second];
}

std::optional<std::string> XlsxPackage::FindPart(std::string_view name) const {
    const Entry* entry = FindEntry(name);
    if (!entry) return std::nullopt;
    return entry->name;
}

XlsxPackage::PartBytes XlsxPackage::Read(std::string_view name) const {
    const Entry* entry = FindEntry(name);
    if (!entry) return {{}, "has no part " + std::string(name)};
    // A replacement is returned ahead of the archive's bytes.
    if (entry->replacement) return {*entry->replacement, {}};
    auto index = static_cast<zip_uint64_t>(entry->index);
    zip_stat_t stat;
    if (zip_stat_index(archive_, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        return {{}, "cannot read the part " + entry->name};
    }
    // The claimed size is checked before the buffer is allocated, so a forged header cannot force
    // a huge allocation.
    if (stat.size > kMaxPartSize) {
        return {{}, "the part " + entry->name + " claims " + std::to_string(stat.size) + " bytes"};
    }
    zip_file_t* file = zip_fopen_index(archive_, index, 0);
    if (!file) return {{}, "cannot open the part " + entry->name + ": " + zip_strerror(archive_)};
    std::string bytes(static_cast<size_t>(stat.size), '\0');
    zip_int64_t got = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    // Reading one byte past the end lets libzip finish the entry and check its CRC.
    char extra;
    zip_int64_t tail = zip_fread(file, &extra, 1);
    std::string problem;
    // A short read, data past the claimed size (tail 1), or a CRC or read failure (tail -1) all
    // make the part count as damaged.
    if (got != static_cast<zip_int64_t>(bytes.size()) || tail != 0) {
        problem = "the part " + entry->name + " is damaged: " + zip_file_strerror(file);
    }
    zip_fclose(file);
    if (!problem.empty()) return {{}, problem};
    return {std::move(bytes), {}};
}

void XlsxPackage::Replace(std::string_view name, std::string bytes) {
    auto [found, added] = byName_.emplace(LowerAscii(name), entries_.size());
    if (added) {
        // An index of -1 marks a part that has no bytes in the archive, so WriteTo always takes
        // its replacement.
        entries_.push_back(Entry{std::string(name), -1, std::move(bytes), false});
        return;
    }
    // An existing entry keeps the spelling and position of its name, and any earlier removal is
    // undone.
    Entry& entry = entries_[found->second];
    entry.replacement = std::move(bytes);
    entry.removed = false;
}

void XlsxPackage::Remove(std::string_view name) {
    auto found = byName_.find(LowerAscii(name));
    if (found != byName_.end()) entries_[found->second].removed = true;
}

// The entry's compressed bytes, CRC and sizes are copied unchanged, without inflating them. All
// five stat fields are required and the entry must not be encrypted. A missing mtime is replaced
// by the current time. The bytes are copied in 64 KiB blocks until comp_size is used up.
std::string XlsxPackage::CopyStored(const Entry& entry, ZipWriter& zip) const {
    auto index = static_cast<zip_uint64_t>(entry.index);
    zip_stat_t stat;
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC |
                                ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if (zip_stat_index(archive_, index, 0, &stat) != 0 || (stat.valid & needed) != needed ||
        stat.encryption_method != ZIP_EM_NONE) {
        return "cannot copy " + entry.name;
    }
    zip_file_t* file = zip_fopen_index(archive_, index, ZIP_FL_COMPRESSED);
    if (!file) return "cannot copy " + entry.name + ": " + zip_strerror(archive_);
    ZipEntryInfo info{entry.name, static_cast<uint16_t>(stat.comp_method),
                      stat.crc,   stat.comp_size,
                      stat.size,  (stat.valid & ZIP_STAT_MTIME) ? stat.mtime : std::time(nullptr)};
    zip.Begin(info);
    std::string block(1u << 16, '\0');
    zip_uint64_t left = stat.comp_size;
    std::string problem;
    while (left > 0) {
        zip_int64_t got = zip_fread(file, block.data(), std::min<zip_uint64_t>(left, block.size()));
        if (got <= 0) {
            problem = "cannot copy " + entry.name + ": " + zip_file_strerror(file);
            break;
        }
        zip.Data(std::string_view(block.data(), static_cast<size_t>(got)));
        left -= static_cast<zip_uint64_t>(got);
    }
    zip_fclose(file);
    return problem;
}

std::string XlsxPackage::WriteTo(ReplacingFile& out, const CompressedParts& compressed) const {
    ZipWriter zip(out);
    const std::time_t now = std::time(nullptr);
    // The caller's parts are matched ignoring ASCII case, by a linear scan for each entry.
    auto compressedPart = [&](const std::string& name) -> const std::vector<DeflateStream*>* {
        for (const auto& [part, pieces] : compressed)
            if (LowerAscii(part) == LowerAscii(name)) return &pieces;
        return nullptr;
    };
    for (const Entry& entry : entries_) {
        if (entry.removed) continue;
        std::string problem;
        if (const std::vector<DeflateStream*>* pieces = compressedPart(entry.name)) {
            problem = zip.AddDeflated(entry.name, *pieces, now);
        } else if (entry.replacement) {
            // The replacement is deflated whole into one stream and passed as a span holding that
            // single piece.
            DeflateStream deflated(kSmallDeflateLevel, true);
            deflated.Write(*entry.replacement);
            deflated.Finish(true);
            DeflateStream* piece = &deflated;
            problem = zip.AddDeflated(entry.name, std::span(&piece, 1), now);
        } else {
            problem = CopyStored(entry, zip);
        }
        // Writing stops at the first part that fails.
        if (!problem.empty()) return problem;
    }
    for (const auto& [part, pieces] : compressed) {
        // These parts had no live entry in the package, so they are written after all the others,
        // in the order the caller gave them.
        if (FindEntry(part)) continue;
        if (std::string problem = zip.AddDeflated(part, pieces, now); !problem.empty())
            return problem;
    }
    return zip.Finish();
}

}  // namespace kovu3
