// Extraction of single members: damaged members under a fitting checksum, names that would
// leave the target folder, target folder texts, replacing existing files.

#include <gtest/gtest.h>

#include <cctype>
#include <optional>

#include "archive_fixture.h"
#include "installer/member_path.h"
#include "installer/zlb_archive.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;
using test::ArchiveBytes;
using test::Member;
using test::MessageOf;

// Member 1 of three is damaged through its entry; the checksum is made to fit again, so
// only the extraction can find the damage.
struct MemberDamage {
    // Names the damage in the test's name and in the trace.
    const char* what;
    // Whether member 1 is written stored instead of packed.
    bool stored;
    std::function<void(std::string& bytes, size_t entry)> apply;
    const char* found;  // the end of the error's detail: what was wrong, how far it got
    // Set only for the CRC case; all other cases extract with CheckCRC off.
    bool checkCrc = false;
};

// Runs IsRefusedAndLeavesItsPlaceAsItWas once for each MemberDamage listed below.
class DamagedMember : public ::testing::TestWithParam<MemberDamage> {};

// 9000 noise bytes for member 1; the error texts below count against this length.
const std::string kData = test::NoiseBytes(9000, 11);
// What an earlier installation left at the damaged member's place: longer than the member,
// so a partly written file could not pass for it.
const std::string kInstalled = test::NoiseBytes(12000, 12);

TEST_P(DamagedMember, IsRefusedAndLeavesItsPlaceAsItWas) {
    const MemberDamage& damage = GetParam();
    // Each damage runs twice: into an empty out folder, and over a good file already at member 1's
    // place.
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "over a good installed file" : "into an empty folder");
        test::TestFolder folder;
        std::string bytes =
            ArchiveBytes({Member("first.txt", "1"), Member("second.bin", kData, damage.stored),
                          Member("third.txt", "3")},
                         true);
        // EntryStart needs the stored member list, which the archive is written with.
        damage.apply(bytes, test::EntryStart(bytes, 1));
        dsk::SealArchive(bytes);
        if (installed) folder.Write("out/second.bin", kInstalled);

        TZLBArchive archive;
        archive.CheckCRC = damage.checkCrc;
        const fs::path path = folder.Write("m.dsk", bytes);
        ASSERT_TRUE(archive.OpenArchive(path));
        const fs::path out = folder / "out";
        // ExtractAll reports the damage by throwing ArchiveError; ErrorOf catches it and returns
        // its message and detail.
        const test::ErrorText error = test::ErrorOf([&] { archive.ExtractAll(out.string()); });
        EXPECT_EQ(error.message, "File (1) is corrupt");
        // The detail is the archive path, the member's index and its quoted name, followed by the
        // case's found text.
        EXPECT_EQ(error.detail, path.string() + ", member 1 \"second.bin\": " + damage.found);
        // Member 0 is written before member 1 fails.
        EXPECT_EQ(folder.Read("out/first.txt"), "1");
        // The step stops at the failure; no partial or temporary file is left.
        EXPECT_EQ(test::FilesBelow(out), installed
                                             ? (std::vector<std::string>{"first.txt", "second.bin"})
                                             : (std::vector<std::string>{"first.txt"}));
        if (installed) {
            EXPECT_EQ(folder.Read("out/second.bin"), kInstalled);
        }
        EXPECT_EQ(archive.FileCount(), 3u);  // the archive stays open
    }
}

// Sets the size from kData's true length plus delta, not from the field's current value; delta
// 5000 gives 14000, the total in the first case's detail.
void AddToSize(std::string& bytes, size_t entry, int delta) {
    test::SetLe32At(bytes, entry + dsk::entry::kSize,
                    static_cast<uint32_t>(static_cast<int>(kData.size()) + delta));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedMember,
    ::testing::Values(
        MemberDamage{
            "packed stream inflates to less than the size", false,
            [](std::string& b, size_t e) { AddToSize(b, e, 5000); },
            "the zlib stream ended at byte 9020, 3288 bytes short (9000 of 14000 bytes extracted)"},
        MemberDamage{"packed stream goes on past the size", false,
                     [](std::string& b, size_t e) { AddToSize(b, e, -1); },
                     "the zlib stream goes on past the expected size (byte 9020)"},
        MemberDamage{
            "stored size runs past the archive", true,
            [](std::string& b, size_t e) { AddToSize(b, e, 1 << 20); },
            "1057576 stored bytes from byte 9 run past the member data ending at byte 10614"},
        MemberDamage{"offset beyond the archive", false,
                     [](std::string& b, size_t e) {
                         // 0x7FFFFFF0 is 2147483632, the offset the detail quotes.
                         test::SetLe32At(b, e + dsk::entry::kOffset, 0x7FFFFFF0);
                     },
                     "its data offset 2147483632 lies beyond the member data ending at byte 10625"},
        MemberDamage{"packed data damaged", false,
                     [](std::string& b, size_t e) {
                         size_t offset = test::Le32At(b, e + dsk::entry::kOffset);
                         // Zeroes 100 bytes in the middle of the packed stream; extraction reaches
                         // the full 9000 bytes before the zlib check fails.
                         for (size_t i = 4000; i < 4100; ++i) b[offset + i] = 0;
                     },
                     "damaged zlib data near byte 9020 (incorrect data check) (9000 of 9000 bytes "
                     "extracted)"},
        MemberDamage{
            "offset into another member's stream", false,
            [](std::string& b, size_t e) { test::SetLe32At(b, e + dsk::entry::kOffset, 0); },
            "the zlib stream ended at byte 9, 4095 bytes short (1 of 9000 bytes extracted)"},
        MemberDamage{"stored flag taken for packed", true,
                     [](std::string& b, size_t e) { b[e + dsk::entry::kStored] = 0; },
                     "damaged zlib data near byte 11 (unknown compression method) (0 of 9000 bytes "
                     "extracted)"},
        MemberDamage{"CRC differs with CheckCRC", false,
                     [](std::string& b, size_t e) { b[e + dsk::entry::kCrc] ^= 1; },
                     "the extracted data give CRC-32 65647C91, the entry says 65647C90", true}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so every
        // other character becomes '_'.
        std::string name = info.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(Extraction, CrcIsNotComparedByDefault) {
    test::TestFolder folder;
    std::string bytes = ArchiveBytes({Member("a.txt", "abc")}, true);
    // Flips one bit of the entry's CRC; with CheckCRC left at its default the member is still
    // written.
    bytes[test::EntryStart(bytes, 0) + dsk::entry::kCrc] ^= 1;
    dsk::SealArchive(bytes);
    TZLBArchive archive;
    archive.OpenArchive(folder.Write("a.dsk", bytes));
    archive.ExtractAll(folder.path().string());
    EXPECT_EQ(folder.Read("a.txt"), "abc");
}

// Names and folders as they stand in the archive (CP1254 bytes).
struct Escape {
    std::string name;
    std::string folder;
    bool withFolder;
};

// GoogleTest calls this to print a failing parameter, finding it by argument-dependent lookup.
void PrintTo(const Escape& escape, std::ostream* out) {
    *out << "name \"" << escape.name << "\", folder \"" << escape.folder << "\""
         << (escape.withFolder ? " (used)" : " (not used)");
}

class EscapingMember : public ::testing::TestWithParam<Escape> {};

TEST_P(EscapingMember, IsRefusedAndNothingIsWrittenForIt) {
    const Escape& escape = GetParam();
    test::TestFolder folder;
    fs::create_directories(folder / "sandbox" / "target");
    // Built directly instead of through Member, so the bytes reach the archive without being
    // converted.
    test::MemberSource hostile{escape.name, escape.folder, "evil", false};
    fs::path path = folder.Write("h.dsk", ArchiveBytes({Member("good.txt", "good"), hostile}));
    TZLBArchive archive;
    // The folder field only counts when ExtractWithPath is on; the last row keeps it off.
    archive.ExtractWithPath = escape.withFolder;
    archive.OpenArchive(path);
    const fs::path target = folder / "sandbox" / "target";
    EXPECT_EQ(MessageOf([&] { archive.ExtractAll(target.string()); }), "File (1) is corrupt");
    // Only the good member is written, and inside the target; nothing from the hostile one appears
    // anywhere under sandbox.
    EXPECT_EQ(test::FilesBelow(folder / "sandbox"), std::vector<std::string>{"target/good.txt"});
    // Also checks that no 4 byte evil.txt was written to the absolute path that one row names.
    EXPECT_FALSE(fs::exists("/tmp/evil.txt") && fs::file_size("/tmp/evil.txt") == 4);
}

INSTANTIATE_TEST_SUITE_P(
    Names, EscapingMember,
    ::testing::Values(Escape{"..\\evil.txt", "", false}, Escape{"../evil.txt", "", false},
                      Escape{"..", "", false}, Escape{".", "", false},
                      Escape{"sub\\..\\..\\evil.txt", "", false}, Escape{"\\evil.txt", "", false},
                      Escape{"/tmp/evil.txt", "", false}, Escape{"C:\\evil.txt", "", false},
                      Escape{"c:evil.txt", "", false}, Escape{"", "", false},
                      Escape{"dir\\", "", false}, Escape{std::string("ok\0.txt", 7), "", false},
                      Escape{"evil.txt", "..", true}, Escape{"evil.txt", "\\..\\..", true},
                      Escape{"evil.txt", "sub\\..\\..\\x", true}, Escape{"evil.txt", "/tmp", true},
                      Escape{"evil.txt", "D:\\x", true},
                      // Not used without folders, but only a hostile archive holds it.
                      Escape{"evil.txt", "..\\..", false}));

TEST(Extraction, NamesThatStayInsideTheTarget) {
    test::TestFolder folder;
    std::vector<test::MemberSource> members = {
        {"x.txt", "\\sub\\", "1", false},        // the archive's own folder form
        {"y.txt", "sub\\\\deeper", "2", false},  // doubled separators
        {"in\\z.txt", "", "3", true},            // a folder inside the name
        {"..dots", ".\\", "4", false},           // dots that climb nowhere
    };
    TZLBArchive archive;
    // With folders in use, each member's folder is joined below the target.
    archive.ExtractWithPath = true;
    archive.OpenArchive(folder.Write("a.dsk", ArchiveBytes(members)));
    archive.ExtractAll((folder / "t").string());
    // FilesBelow sorts, so this order says nothing about the order of extraction.
    EXPECT_EQ(test::FilesBelow(folder / "t"),
              (std::vector<std::string>{"..dots", "in/z.txt", "sub/deeper/y.txt", "sub/x.txt"}));
}

TEST(Extraction, TargetWithTrailingOrDoubledSeparators) {
    test::TestFolder folder;
    fs::path path = folder.Write("a.dsk", ArchiveBytes({Member("a.txt", "abc")}));
    const std::string base = (folder / "hedef").string();
    // A single or doubled trailing separator of either kind adds no level.
    for (const std::string& target : {base, base + "\\", base + "\\\\", base + "/", base + "//"}) {
        TZLBArchive archive;
        archive.OpenArchive(path);
        archive.ExtractAll(target);
        EXPECT_EQ(test::FilesBelow(folder / "hedef"), std::vector<std::string>{"a.txt"}) << target;
    }
    // Doubled separators inside the path are collapsed, so each of these lands in hedef/alt.
    for (const std::string& target : {base + "\\\\alt\\", base + "//alt", base + "\\\\\\alt\\\\"}) {
        TZLBArchive archive;
        archive.OpenArchive(path);
        archive.ExtractAll(target);
        EXPECT_EQ(test::FilesBelow(folder / "hedef"),
                  (std::vector<std::string>{"a.txt", "alt/a.txt"}))
            << target;
    }
    // Backslashes become slashes, runs of separators collapse to one and the trailing one is
    // dropped, while the drive is kept.
    EXPECT_EQ(dsk::NormalizeTargetFolder("C:\\\\\\kovuprg\\\\kovueng\\"), "C:/kovuprg/kovueng");
}

TEST(Extraction, ReplaceQuestionDecides) {
    test::TestFolder folder;
    fs::path path =
        folder.Write("a.dsk", ArchiveBytes({Member("a.txt", "new"), Member("b.txt", "new")}));
    folder.Write("t/a.txt", "old");
    folder.Write("t/b.txt", "old");
    std::vector<fs::path> asked;
    TZLBArchive archive;
    // Called for each existing file; returning true replaces it and false keeps it.
    archive.OnReplaceFile = [&](const fs::path& file) {
        asked.push_back(file);
        return file.filename() == "b.txt";
    };
    archive.OpenArchive(path);
    archive.ExtractAll((folder / "t").string());
    // Both files existed, so the handler was asked once for each.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(folder.Read("t/a.txt"), "old");
    EXPECT_EQ(folder.Read("t/b.txt"), "new");

    archive.OnReplaceFile = nullptr;  // without a handler existing files are replaced
    archive.ExtractAll((folder / "t").string());
    EXPECT_EQ(folder.Read("t/a.txt"), "new");
}

TEST(Extraction, ReplacedFileKeepsItsModeAndAFolderIsNotReplaced) {
    test::TestFolder folder;
    folder.Write("t/a.txt", "old");
    // The old file carries owner execute and group read bits that the new content must keep.
    fs::permissions(folder / "t" / "a.txt", fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::owner_exec | fs::perms::group_read);
    // A folder at b.txt's place must make extraction fail instead of being replaced.
    fs::create_directories(folder / "t" / "b.txt");
    TZLBArchive archive;
    const fs::path path =
        folder.Write("a.dsk", ArchiveBytes({Member("a.txt", "new"), Member("b.txt", "new")}));
    archive.OpenArchive(path);
    const test::ErrorText error =
        test::ErrorOf([&] { archive.ExtractAll((folder / "t").string()); });
    EXPECT_EQ(folder.Read("t/a.txt"), "new");
    EXPECT_EQ(fs::status(folder / "t" / "a.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec |
                  fs::perms::group_read);
    const fs::path b = folder / "t" / "b.txt";
    EXPECT_EQ(error.message, "Unable to create file (" + b.string() + ")");
    EXPECT_EQ(error.detail, b.string() + ": Is a directory");
    EXPECT_TRUE(fs::is_directory(b));
    // Nothing besides a.txt is left, so no temporary file remains from the failed b.txt.
    EXPECT_EQ(test::FilesBelow(folder / "t"), std::vector<std::string>{"a.txt"});
}

TEST(Extraction, LinkAtAMembersPlaceIsReplacedNotFollowed) {
    test::TestFolder folder;
    folder.Write("outside.txt", "keep");
    fs::create_directories(folder / "t");
    // A link at a.txt's place points outside the target.
    fs::create_symlink(folder / "outside.txt", folder / "t" / "a.txt");
    TZLBArchive archive;
    archive.OpenArchive(folder.Write("a.dsk", ArchiveBytes({Member("a.txt", "new")})));
    archive.ExtractAll((folder / "t").string());
    // The link's target keeps its content, because the link itself is replaced by a regular file.
    EXPECT_EQ(folder.Read("outside.txt"), "keep");
    EXPECT_FALSE(fs::is_symlink(folder / "t" / "a.txt"));
    EXPECT_EQ(folder.Read("t/a.txt"), "new");
}

TEST(Extraction, TargetThatCannotBeCreated) {
    test::TestFolder folder;
    folder.Write("a file", "x");
    TZLBArchive archive;
    archive.OpenArchive(folder.Write("a.dsk", ArchiveBytes({Member("a.txt", "abc")})));
    // The target's parent is a plain file, so the target cannot be made.
    EXPECT_EQ(MessageOf([&] { archive.ExtractAll((folder / "a file" / "sub").string()); }),
              "Unable to create destination path");
    // An empty target is refused with the same message.
    EXPECT_EQ(MessageOf([&] { archive.ExtractAll(""); }), "Unable to create destination path");
}

}  // namespace
}  // namespace kovu3
