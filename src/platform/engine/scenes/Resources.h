#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrel::Engine {

class AsyncOperation;

// A text or data file of the pack's Resources folder.
struct TextAsset {
    // The file's name without its extension.
    std::string name;
    // The file's bytes as they are; Text() reads them as UTF-8 text.
    std::vector<unsigned char> bytes;
    std::string_view Text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

// Files loaded by name from <content pack>/Resources/, as the engine's Resources API does: the path
// names a file there without its extension ("Config/Version" finds Resources/Config/Version.txt,
// .json, .bytes, .csv or .xml, in that order). Paths are content keys (checked before they name a
// file: nothing outside the folder is reached); an invalid path throws ArgumentException.
struct Resources {
    static constexpr std::string_view FolderName = "Resources";

    // The file, or null when there is none. Loaded once and kept in the runtime's asset library
    // until nothing holds it and unused assets are unloaded.
    static std::shared_ptr<TextAsset> Load(std::string_view path);
    // Drops every loaded asset nobody holds any more (materials, sprites, clips, resources...); they
    // are read again when next asked for. The operation is done when this returns.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
};

}  // namespace Kestrel::Engine
