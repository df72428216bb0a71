// Keeps a content pack's catalog in step with its files:
//   cobbleton-content-catalog <content folder>           rewrites catalog.json when it changed
//   cobbleton-content-catalog --check <content folder>   lists what is out of step, exits 1 if anything is
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/addressables/ContentCatalog.h"

using Kestrel::Content::ContentCatalog;

int main(int argc, char** argv) {
    bool check = false;
    std::filesystem::path root;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--check") {
            check = true;
        } else if (root.empty()) {
            root = argument;
        } else {
            root.clear();
            break;
        }
    }
    if (root.empty()) {
        std::cerr << "usage: cobbleton-content-catalog [--check] <content folder>\n";
        return 2;
    }
    const std::filesystem::path path = root / ContentCatalog::FileName;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "cannot read " << path << "\n";
        return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    file.close();
    try {
        if (check) {
            const ContentCatalog catalog = ContentCatalog::Parse(text.str(), path.string());
            const auto problems = catalog.FindMismatches(root);
            for (const auto& problem : problems) {
                std::cerr << path.string() << ": " << problem << "\n";
            }
            return problems.empty() ? 0 : 1;
        }
        ContentCatalog catalog =
            ContentCatalog::Parse(text.str(), path.string(), ContentCatalog::ParseMode::Authoring);
        catalog.RefreshBundles(root);
        const std::string refreshed = catalog.ToJson();
        // Whatever the tool writes must read back as a checked catalog (entries name listed files).
        ContentCatalog::Parse(refreshed, path.string());
        if (refreshed != text.str()) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << refreshed;
            std::cout << "updated " << path.string() << "\n";
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
