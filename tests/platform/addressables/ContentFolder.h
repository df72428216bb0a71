/*
 * Builds a real content pack in a temporary directory, so that tests can parse, load and damage
 * actual files. Bundles and entries are added first, which writes the files and fills the catalog;
 * Publish then works out sizes and hashes and writes the catalog beside them. The directory goes
 * away with the object.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/addressables/ContentCatalog.h"
#include "platform/bytes/Guid.h"

namespace Kestrel::Content::Testing {

// A temporary content pack: files written under `root`, the catalog computed from them.
struct ContentFolder {
    // Must stay the first member, since root and cache are built from it. The new Guid keeps tests
    // that run at the same time apart.
    std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("cobbleton-content-" + Guid::NewGuid().ToStringN());
    std::filesystem::path root = base / "pack";
    std::filesystem::path cache = base / "persistent" / "content";
    ContentCatalog catalog;

    ContentFolder() {
        std::filesystem::create_directories(root);
        catalog.catalogId = "test";
    }
    ~ContentFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(base, error);
    }
    // A copy would share the directory, and the first of the two to be destroyed would delete it
    // for both.
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps newlines as given, so sizes and hashes match on every platform. The
        // temporary stream is closed at the end of this statement, so the file can be read right
        // after.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    void WriteFile(const std::string& relative, const std::string& text) const {
        Write(root / relative, text);
    }

    CatalogBundle& AddBundle(const std::string& name, bool remote = false,
                             std::vector<std::string> dependencies = {}) {
        CatalogBundle bundle;
        bundle.name = name;
        bundle.folder = name;
        bundle.remote = remote;
        bundle.dependencies = std::move(dependencies);
        std::filesystem::create_directories(root / name);
        catalog.bundles.push_back(std::move(bundle));
        // The reference points into a vector, so the next AddBundle may invalidate it.
        return catalog.bundles.back();
    }
    void AddEntry(const std::string& key, const std::string& type, const std::string& bundle,
                  const std::string& file, const std::string& text, std::vector<std::string> labels = {}) {
        WriteFile(bundle + "/" + file, text);
        catalog.entries.push_back(CatalogEntry{key, type, bundle, file, std::move(labels)});
    }
    // Computes sizes and hashes and writes catalog.json; returns its text.
    std::string Publish() {
        // Must come before ToJson, or the text would carry stale sizes and hashes.
        catalog.RefreshBundles(root);
        const std::string text = catalog.ToJson();
        Write(root / ContentCatalog::FileName, text);
        return text;
    }
};

}  // namespace Kestrel::Content::Testing
