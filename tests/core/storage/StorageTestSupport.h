#pragma once

#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace Kestrel::Testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cobbleton-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Every regular file below `folder`, by its path relative to it, with its content.
inline std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(folder)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path().lexically_relative(folder).string()] = ReadFile(entry.path());
        }
    }
    return files;
}

// Collects what is written to the engine log from Install until Uninstall (apart from the scoped
// LogCapture of tests/support, so that one test binary may use both).
class InstalledLogCapture final : public Engine::ILogHandler {
public:
    static std::shared_ptr<InstalledLogCapture> Install() {
        auto capture = std::make_shared<InstalledLogCapture>();
        capture->previous_ = Engine::Debug::SetHandler(capture);
        return capture;
    }
    void Uninstall() { Engine::Debug::SetHandler(previous_); }

    void LogFormat(Engine::LogType type, std::string_view message) override {
        lines.push_back(std::string(Engine::ToString(type)) + ": " + std::string(message));
    }
    void LogException(std::exception_ptr exception) override {
        lines.push_back("Exception: " + Engine::DescribeException(exception));
    }

    std::vector<std::string> lines;

private:
    std::shared_ptr<Engine::ILogHandler> previous_;
};

}  // namespace Kestrel::Testing
