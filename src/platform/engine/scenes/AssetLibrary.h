#pragma once

#include <concepts>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

// An asset of the content pack other than scenes and templates (materials, sprites, clips,
// controllers, mixers): a class with its folder in the pack and a reader of its JSON file.
//     static constexpr std::string_view AssetFolder = "materials";
//     static std::shared_ptr<Material> FromJson(std::string_view text, std::string_view source,
//                                               std::string_view name);
template <class T>
concept ContentAsset = requires(std::string_view text) {
    { T::AssetFolder } -> std::convertible_to<std::string_view>;
    { T::FromJson(text, text, text) } -> std::convertible_to<std::shared_ptr<T>>;
};

// Parses `text` and hands its root to `read`; failures are FormatExceptions whose message starts with
// `source` and names the field ("materials/Ground.json: field "properties._Glossiness": ...").
void ReadAssetJson(std::string_view text, std::string_view source,
                   const std::function<void(const FieldValue& root)>& read);

// The last segment of a key: the asset's name ("Icons/Coin" gives "Coin").
std::string_view AssetNameOf(std::string_view key);

// Where fields that name editor data (settings by content key, data models by id) resolve: set by the
// application on the runtime's library before files with such fields load. The engine only keeps it;
// the data layer gives it its interface and reads the fields.
class IEditorDataSource {
public:
    virtual ~IEditorDataSource() = default;
};

// The runtime's loaded assets by type and content key: <content pack>/<folder>/<key>.json, read the
// first time it is asked for, or handed over by the content system or by code (Add). Scene and
// template fields of asset types hold the key ("sprite": "Icons/Coin") and load through the current
// runtime's library while the file is read.
class AssetLibrary {
public:
    explicit AssetLibrary(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

    // A key with no file throws KeyNotFoundException; a bad file FormatException naming it.
    template <ContentAsset T>
    std::shared_ptr<T> Load(std::string_view key) {
        return std::static_pointer_cast<T>(
            LoadUntyped(typeid(T), T::AssetFolder, key, [](auto text, auto source, auto name) {
                return std::static_pointer_cast<void>(T::FromJson(text, source, name));
            }));
    }
    template <class T>
    std::shared_ptr<T> Find(std::string_view key) const {
        const auto at = assets_.find({std::type_index(typeid(T)), std::string(key)});
        return at != assets_.end() ? std::static_pointer_cast<T>(at->second) : nullptr;
    }
    // Keeps an asset under a key, replacing what was there.
    template <class T>
    void Add(std::string key, std::shared_ptr<T> asset) {
        assets_.insert_or_assign({std::type_index(typeid(T)), std::move(key)},
                                 std::static_pointer_cast<void>(std::move(asset)));
    }
    void Clear() { assets_.clear(); }
    // Drops the assets only the library holds; returns how many went.
    std::size_t UnloadUnused();
    void SetEditorData(std::shared_ptr<IEditorDataSource> source) { editorData_ = std::move(source); }
    // Null until the application sets one.
    IEditorDataSource* EditorData() const { return editorData_.get(); }
    const std::filesystem::path& ContentDir() const { return contentDir_; }

private:
    using Reader = std::function<std::shared_ptr<void>(std::string_view text, std::string_view source,
                                                       std::string_view name)>;
    std::shared_ptr<void> LoadUntyped(std::type_index type, std::string_view folder, std::string_view key,
                                      const Reader& read);

    std::filesystem::path contentDir_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets_;
    std::shared_ptr<IEditorDataSource> editorData_;
};

// The current runtime's library (Runtime::Current().GetAssets()).
AssetLibrary& CurrentAssets();

// An asset field: its content key, or null for none.
template <ContentAsset T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(const FieldValue& value, std::shared_ptr<T>& out) {
        if (value.IsNull()) {
            out.reset();
            return;
        }
        const std::string key = value.AsString();
        try {
            out = CurrentAssets().Load<T>(key);
        } catch (const Exception& error) {
            value.Fail(error.what());
        }
    }
};

}  // namespace Kestrel::Engine
