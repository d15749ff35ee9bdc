// The products of fixed simulated data folders, pinned as golden files: processed
// station-year files, readings logs, Flumo files, the decoder's view of every raw file, the
// single-file check and every cell of both workbooks. They must stay the same byte for byte
// (cell for cell for the workbooks) whatever is changed inside the program.
//
// When a change of a product is meant, scripts/regenerate-golden writes the golden files
// anew (it runs this program with KOVU3_GOLDEN_WRITE=1); read their difference before
// committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "shell/data_folder_lock.h"
#include "support/cli_run.h"
#include "support/workbook_cells.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldenFolder = KOVU3_GOLDEN_DIR;

// One simulated data folder (input/NAME, made by scripts/regenerate-golden --inputs) and
// what is made from it.
struct GoldenSet {
    const char* name;
    const char* language;
    const char* policy;               // "" keeps the configured policy
    std::vector<const char*> tables;  // processed files that get a level table
    bool dischargeTables;             // and a level-discharge table (none in Farsi)
    const char* checkedRawFile;       // the raw file of the single-file check
};

const GoldenSet kSets[] = {
    {"tr", "TURKCE", "", {"S2004102-19759.txt", "S2004243-41785.txt"}, true, "24341785003.03M"},
    {"en", "ENGLISH", "1", {"S2004157-43081.txt"}, true, "15743081006.04R"},
    {"fa", "FARSCA", "2", {"S1383250-57956.txt"}, false, "25057956003.04M"},
};

void PrintTo(const GoldenSet& set, std::ostream* out) {
    *out << set.name;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    std::string sorted;
    for (const std::string& line : lines) sorted += line + "\n";
    return sorted;
}

// Where two texts first differ, by line, for the failure message.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    size_t at =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first -
        expected.begin();
    size_t line = 1 + std::count(expected.begin(), expected.begin() + static_cast<long>(at), '\n');
    size_t start = expected.rfind('\n', at == 0 ? 0 : at - 1);
    start = start == std::string::npos ? 0 : start + 1;
    auto lineAt = [start](const std::string& text) {
        if (start >= text.size()) return std::string("(end of file)");
        return text.substr(start, text.find('\n', start) - start);
    };
    return "line " + std::to_string(line) + "\n  golden:  " + lineAt(expected) +
           "\n  now:     " + lineAt(actual);
}

class GoldenProducts : public ::testing::TestWithParam<GoldenSet> {
  protected:
    void SetUp() override {
        const GoldenSet& set = GetParam();
        input_ = kGoldenFolder / "input" / set.name;
        expected_ = kGoldenFolder / "expected" / set.name;
        ASSERT_TRUE(fs::is_directory(input_)) << input_;
        // The raw files' additional information names the rating curves relative to the
        // working folder, inside a data folder with a blank and a Turkish letter.
        fs::copy(input_, data_, fs::copy_options::recursive);
        fs::create_directories(folder_ / "prog");
        std::ofstream(folder_ / "prog" / "ilk.sil");
        for (const auto& entry : fs::directory_iterator(test::BinaryFolder()))
            if (entry.path().filename().string().starts_with("Sablon"))
                fs::copy_file(entry.path(), folder_ / "prog" / entry.path().filename());
        fs::create_directories(folder_ / "logs");
    }

    // Runs a command; its output is kept as a product where `product` is given, with the
    // test's own folder replaced by a fixed word. Standard output and standard error arrive
    // as one stream, so the lines of a command that writes both are kept sorted.
    void Run(const std::string& arguments, const std::string& product = {},
             bool sortLines = false) {
        test::ProgramRun run = test::RunCli(test::PlacesIn(folder_), arguments);
        EXPECT_EQ(run.status, 0) << arguments << "\n" << run.output;
        if (product.empty()) return;
        std::string output = Replaced(run.output, folder_.path().string() + "/", "TEST/");
        if (sortLines) output = SortedLines(output);
        products_[product] = output;
    }

    std::string Language() const { return std::string(" --language ") + GetParam().language; }

    void MakeProducts() {
        const GoldenSet& set = GetParam();
        std::string convert = "convert " + test::ShellQuote(data_.string()) + " --log " +
                              test::ShellQuote((folder_ / "logs").string()) + Language();
        if (*set.policy) convert += std::string(" --policy ") + set.policy;
        Run(convert, "convert.out", true);

        std::vector<fs::path> raw;
        for (const auto& entry : fs::directory_iterator(data_)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with("S") && name.ends_with(".txt"))
                Run("flumo " + test::ShellQuote(entry.path().string()) + Language());
            else if (name.size() == 15 && name[11] == '.')
                raw.push_back(entry.path());
        }
        for (const char* table : set.tables) {
            std::string processed = test::ShellQuote((data_ / table).string());
            std::string station = std::string(table).substr(5, 9);
            std::string rating = "E" + station.substr(0, 3) + station.substr(4) + ".dat";
            Run("level-table " + processed + Language());
            if (set.dischargeTables)
                Run("discharge-table " + processed + " --rating " +
                    test::ShellQuote((data_ / rating).string()) + Language());
        }
        Run("check " + test::ShellQuote((data_ / set.checkedRawFile).string()) + " --log " +
            test::ShellQuote((folder_ / "check.log").string()) + Language());
        products_["check.log"] = ReadFile(folder_ / "check.log");

        std::sort(raw.begin(), raw.end());
        std::string decode = "decode --json" + Language();
        for (const fs::path& file : raw) decode += " " + test::ShellQuote(file.string());
        Run(decode, "decode.jsonl");

        for (const fs::path& folder : {data_, folder_ / "logs"}) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (fs::exists(input_ / entry.path().filename())) continue;  // an input
                std::string name = entry.path().filename().string();
                if (name == kDataFolderLockName) continue;  // the lock of the writers, no product
                std::string prefix = folder == data_ ? "" : "logs/";
                if (name.ends_with(".xlsx"))
                    products_[prefix + name + ".cells"] = test::WorkbookCells(entry.path());
                else
                    products_[prefix + name] = ReadFile(entry.path());
            }
        }
    }

    test::TestFolder folder_;
    fs::path data_ = folder_ / "veri ğ";
    fs::path input_, expected_;
    std::map<std::string, std::string> products_;  // name below expected/SET -> bytes
};

TEST_P(GoldenProducts, AreTheSameAsPinned) {
    MakeProducts();
    if (std::getenv("KOVU3_GOLDEN_WRITE")) {
        fs::remove_all(expected_);
        for (const auto& [name, bytes] : products_) WriteFile(expected_ / name, bytes);
        GTEST_SKIP() << "golden files of " << GetParam().name << " written to " << expected_;
    }

    std::vector<std::string> pinned;
    for (const auto& entry : fs::recursive_directory_iterator(expected_))
        if (entry.is_regular_file())
            pinned.push_back(fs::relative(entry.path(), expected_).string());
    std::vector<std::string> made;
    for (const auto& [name, bytes] : products_) made.push_back(name);
    std::sort(pinned.begin(), pinned.end());
    EXPECT_EQ(made, pinned) << "the products are not the pinned ones";

    for (const auto& [name, bytes] : products_) {
        const fs::path golden = expected_ / name;
        if (!fs::exists(golden)) continue;
        std::string expected = ReadFile(golden);
        EXPECT_TRUE(expected == bytes)
            << GetParam().name << "/" << name << " differs at " << FirstDifference(expected, bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, GoldenProducts, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovu3
