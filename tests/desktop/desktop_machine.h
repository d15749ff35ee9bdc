#pragma once
// A scratch machine for the window tests: a fresh system root and program folder, a
// Kovu3.ini in a chosen language, and the main window started on them.

#include <QAbstractButton>
#include <QTest>
#include <memory>

#include "desktop/anamenu.h"
#include "shell/profile_file.h"
#include "support/message_boxes.h"
#include "support/test_folder.h"

namespace kovu3::test {

struct DesktopMachine {
    TestFolder folder;
    Environment environment;
    std::vector<LaunchCommand> launched;  // what the menu started, instead of starting it

    explicit DesktopMachine(const char* language = "TURKCE") {
        environment.layout.root = folder / "kök dizin";
        environment.programFolder = folder / "program files/KOVU3";
        environment.dateSeparator = "/";
        fs::create_directories(environment.layout.root);
        fs::create_directories(environment.programFolder);
        if (!*language) return;  // no configuration at all
        Configure("Options", "21", language);
        Configure("Genel", "DataDirectory", (environment.layout.Limdat()).string() + "/");
    }
    fs::path Ini() const { return environment.programFolder / "Kovu3.ini"; }
    void Configure(const char* section, const char* key, const std::string& value) const {
        ProfileFile profile = ProfileFile::Load(Ini());
        profile.Set(section, key, value);
        const std::string error = profile.Save(Ini());
        QVERIFY2(error.empty(), error.c_str());
    }
    std::string IniValue(const char* section, const char* key) const {
        return ProfileFile::Load(Ini()).Get(section, key).value_or("<missing>");
    }
    std::unique_ptr<Anamenu> Start() {
        auto window = std::make_unique<Anamenu>(environment);
        window->setLauncher([this](const LaunchCommand& command) {
            if (!command.error.empty()) return QString::fromStdString(command.error);
            launched.push_back(command);
            return QString();
        });
        window->show();
        return window;
    }
};

}  // namespace kovu3::test
