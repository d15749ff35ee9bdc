/*
 * Tests ZipWriter by building one entry from several DeflateStream pieces and reading the written
 * zip back through libzip, which checks each entry's checksum. Each piece is compressed by its own
 * stream, and only the last is finished as the end of the data. AddDeflated joins the pieces into
 * one entry, ZipWriter::Finish writes out the archive, and ReplacingFile::Commit puts the file in
 * place. A second entry follows the first to show that the first entry ends where its header says.
 * TMPDIR points at a folder of the test, so any temporary file left behind is found.
 */
#include "reports/zip_writer.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <random>

#include "support/test_folder.h"

namespace kovu3 {
namespace {

// An entry of a zip file read whole, its checksum checked by libzip; "unreadable" when it
// cannot be.
std::string ReadEntry(const std::filesystem::path& path, const std::string& name) {
    int error = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency when it opens, so an archive with
    // mismatched headers counts as unreadable.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) return "unreadable";
    std::string bytes = "unreadable";
    zip_stat_t stat;
    if (zip_stat(archive, name.c_str(), 0, &stat) == 0) {
        if (zip_file_t* file = zip_fopen(archive, name.c_str(), 0)) {
            std::string read(static_cast<size_t>(stat.size), '\0');
            // An empty entry is not read, and a count of 0 then matches its size.
            zip_int64_t got = read.empty() ? 0 : zip_fread(file, read.data(), read.size());
            char extra;  // reading past the end makes libzip check the checksum
            if (got == static_cast<zip_int64_t>(read.size()) && zip_fread(file, &extra, 1) == 0)
                bytes = read;
            zip_fclose(file);
        }
    }
    zip_discard(archive);
    return bytes;
}

std::string RandomBytes(size_t size) {
    // A fixed seed gives the same bytes on every run, and random bytes hardly compress.
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

TEST(ZipWriter, PiecesDeflatedApartReadAsOneEntry) {
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
    };
    const std::string rows(200000, 'r');
    const Case cases[] = {
        {"one piece", {"<worksheet/>"}},
        {"heading, rows and end", {"<worksheet><sheetData>", rows, "</sheetData></worksheet>"}},
        {"an empty piece between", {"<a>", "", "</a>"}},
        {"nothing at all", {"", ""}},
        // Incompressible bytes beyond what a stream keeps in memory go to a temporary file.
        {"a piece larger than memory keeps", {"<b>", RandomBytes(6u << 20), "</b>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestFolder folder;
        // Each case gets an empty temporary folder of its own, which is checked at the end of the
        // case.
        test::ScopedEnvironment temporary("TMPDIR", (folder / "tmp").string());
        std::filesystem::create_directory(folder / "tmp");
        std::vector<std::unique_ptr<DeflateStream>> streams;
        std::vector<DeflateStream*> pieces;
        std::string whole;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            streams.push_back(std::make_unique<DeflateStream>(kFastDeflateLevel));
            streams.back()->Write(c.pieces[i]);
            // The argument is true only for the last piece, the one that ends the entry's data.
            streams.back()->Finish(i + 1 == c.pieces.size());
            pieces.push_back(streams.back().get());
            whole += c.pieces[i];
        }
        ReplacingFile file(folder / "out.zip");
        ZipWriter zip(file);
        ASSERT_EQ(zip.AddDeflated("xl/part.xml", pieces, 0), "");
        // A second entry after it, to show the first one ends where its header says.
        DeflateStream other(kSmallDeflateLevel);
        other.Write("after");
        other.Finish(true);
        DeflateStream* otherPiece = &other;
        ASSERT_EQ(zip.AddDeflated("after.xml", std::span(&otherPiece, 1), 0), "");
        ASSERT_EQ(zip.Finish(), "");
        ASSERT_EQ(file.Commit(), "");
        // EXPECT_TRUE with == keeps a mismatch from printing megabytes of bytes.
        EXPECT_TRUE(ReadEntry(folder / "out.zip", "xl/part.xml") == whole);
        EXPECT_EQ(ReadEntry(folder / "out.zip", "after.xml"), "after");
        EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp")) << "no temporary file is left";
    }
}

TEST(ZipWriter, AnUnfinishedPieceIsRefused) {
    test::TestFolder folder;
    DeflateStream open(kFastDeflateLevel);
    open.Write("<a>");
    DeflateStream* piece = &open;
    ReplacingFile file(folder / "out.zip");
    ZipWriter zip(file);
    // An entry whose only piece was never finished is refused, and the error names the entry.
    EXPECT_NE(zip.AddDeflated("xl/part.xml", std::span(&piece, 1), 0).find("xl/part.xml"),
              std::string::npos);
}

}  // namespace
}  // namespace kovu3
