/*
 * Checks ProfileFile, which reads ini bytes the way the Windows profile functions do. It decodes
 * the single-byte Turkish code page or keeps UTF-8 as found. Edits change values while every other
 * byte stays in place, and saving replaces the file. Section and key lookups ignore case.
 */
#include "shell/profile_file.h"

#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace kovu3 {
namespace {

TEST(ProfileFile, ReadsLikeTheProfileService) {
    // Shows each reading rule: a leading byte-order mark is skipped, spaces around key and value
    // are trimmed, and lines without "=" are ignored. Quotes around a value are dropped, a bare
    // "\r" ends a line, and for a repeated section or key the first one wins.
    ProfileFile profile = ProfileFile::FromBytes(
        "\xEF\xBB\xBF[Genel]\r\n"
        "  DataDirectory =  /data/  \r\n"
        "no equals sign here\n"
        "Quoted=\"a b\"\r"
        "[genel]\r\n"
        "DataDirectory=second section loses\r\n"
        "[Options]\n"
        "01=1\n"
        "01=duplicate loses\n"
        "21=TURKCE");
    EXPECT_EQ(profile.Get("GENEL", "datadirectory"), "/data/");
    EXPECT_EQ(profile.Get("Genel", "Quoted"), "a b");
    EXPECT_EQ(profile.Get("Options", "01"), "1");
    EXPECT_EQ(profile.Get("Options", "21"), "TURKCE");
    EXPECT_EQ(profile.Get("Options", "22"), std::nullopt);
    EXPECT_EQ(profile.Get("Missing", "01"), std::nullopt);
}

TEST(ProfileFile, LongValuesAreCutAndCp1254IsDecoded) {
    std::string value(300, 'x');
    ProfileFile profile =
        ProfileFile::FromBytes("[S]\r\nlong=" + value + "\r\nname=\xDD\xFE\xF0\r\n");
    // Values longer than 254 bytes are cut to 254.
    EXPECT_EQ(profile.Get("S", "long")->size(), 254u);
    EXPECT_EQ(profile.Get("S", "name"), "İşğ");
}

TEST(ProfileFile, AFileEditedInUtf8StaysUtf8) {
    ProfileFile profile = ProfileFile::FromBytes("[Genel]\nDataDirectory=/veri/İstasyon ğ/\n");
    EXPECT_EQ(profile.Get("Genel", "DataDirectory"), "/veri/İstasyon ğ/");
    profile.Set("Genel", "Yeni", "ş");
    // The file is valid UTF-8, so the new value is written as UTF-8. The existing "\n" endings
    // stay, while the added line ends in "\r\n".
    EXPECT_EQ(profile.Bytes(), "[Genel]\nDataDirectory=/veri/İstasyon ğ/\nYeni=ş\r\n");
}

TEST(ProfileFile, WritesKeepEveryOtherByte) {
    const std::string original =
        "; comment\r\n[Genel]\r\nDataDirectory=/old/\r\n\r\n[Options]\n01=1\n\n[Last]\r\nx=1";
    ProfileFile profile = ProfileFile::FromBytes(original);
    profile.Set("genel", "DATADIRECTORY", "/new/");
    profile.Set("Options", "02", "Türkçe");
    profile.Set("Yeni", "k", "v");
    // The existing key keeps its stored spelling, and a new key goes after the section's last
    // entry, before its blank line. The last line gets its missing "\r\n" before the new section
    // is appended. The ASCII file is written back in the single-byte code page, so "ü" and "ç"
    // become one byte each.
    EXPECT_EQ(profile.Bytes(),
              "; comment\r\n[Genel]\r\nDataDirectory=/new/\r\n\r\n[Options]\n01=1\n02=T\xFCrk\xE7"
              "e\r\n\n"
              "[Last]\r\nx=1\r\n[Yeni]\r\nk=v\r\n");
}

TEST(ProfileFile, MissingOrGarbageFilesReadEmpty) {
    test::TestFolder folder;
    EXPECT_EQ(ProfileFile::Load(folder / "nothing.ini").Get("Genel", "DataDirectory"),
              std::nullopt);
    std::string garbage;
    // A fixed byte pattern, stepping by 7919 modulo 256, that holds no usable section.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 256);
    ProfileFile profile = ProfileFile::Load(folder.Write("garbage.ini", garbage));
    EXPECT_EQ(profile.Get("Genel", "DataDirectory"), std::nullopt);
    // Set still works on a profile that read nothing.
    profile.Set("Genel", "DataDirectory", "/x/");
    EXPECT_EQ(profile.Get("Genel", "DataDirectory"), "/x/");
}

TEST(ProfileFile, SaveReplacesTheFile) {
    test::TestFolder folder;
    auto path = folder / "Kovu3.ini";
    ProfileFile profile = ProfileFile::Load(path);
    profile.Set("Genel", "DataDirectory", "/ğ ü/");
    ASSERT_EQ(profile.Save(path), "");
    // A new file is written in the single-byte code page with "\r\n" endings.
    EXPECT_EQ(folder.Read("Kovu3.ini"), "[Genel]\r\nDataDirectory=/\xF0 \xFC/\r\n");
    // A failed save returns a non-empty error text.
    EXPECT_NE(profile.Save(folder / "no such folder" / "x.ini"), "");
}

}  // namespace
}  // namespace kovu3
