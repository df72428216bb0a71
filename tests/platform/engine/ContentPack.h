#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace Kestrel::Engine::Testing {

// A content pack in a temporary folder, written file by file.
struct ContentPack {
    Kestrel::Testing::TempFolder folder;

    const std::filesystem::path& Path() const { return folder.Path(); }
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = folder.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
};

}  // namespace Kestrel::Engine::Testing
