#pragma once
// Runs kovu3-cli as an operator or a script would: a system root and a program folder of
// the test's own, the C locale, standard output and standard error together.

#include <filesystem>
#include <string>

#include "support/test_folder.h"

namespace kovu3::test {

struct CliPlaces {
    fs::path systemRoot;
    fs::path programFolder;   // empty: the program's own folder
    fs::path workingFolder;   // empty: the test program's
    std::string environment;  // further NAME=value words, already quoted for the shell
};

// The places most tests use: "sys" and "prog" inside `folder`, working in `folder`.
CliPlaces PlacesIn(const TestFolder& folder);

// `arguments` are passed to the shell as they stand: quote paths with ShellQuote.
ProgramRun RunCli(const CliPlaces& places, const std::string& arguments);

// The shell words RunCli runs (without changing folder), for command lines that start
// several programs at once.
std::string CliCommand(const CliPlaces& places, const std::string& arguments);

}  // namespace kovu3::test
