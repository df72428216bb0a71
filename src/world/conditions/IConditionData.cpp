/*
 * Fills condition data from JSON and, on request, starts loading its hint sprite.
 * ConditionWithHintData reads through its base first, then adds its own members. HintFactory later
 * takes the parsed data and either starts an asset load for the sprite key or answers with a
 * finished task.
 */
#include "world/conditions/IConditionData.h"

#include "core/assets/IAssetLoader.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Ecs::Conditions {

namespace {

// {"table": "Hints", "entry": "find_wood"}; the entry may be its key id.
void ReadLocalizedString(const Kestrel::Json::Reader& reader, Kestrel::Engine::LocalizedString& text) {
    // Cleared first, so a null or malformed value leaves an empty text and not the former one.
    text = {};
    if (!reader.Node().is_object()) {
        // Null means no text and passes silently; a string, number or array is reported.
        if (!reader.Node().is_null()) {
            reader.Fail("Expected a localized text object");
        }
        return;
    }
    std::string table;
    reader("table", table);
    text.SetTable(Kestrel::Engine::TableReference(table));
    // An integer is a key id, anything else is read as a key: 42 gives id 42, "42" gives the key
    // "42".
    if (const auto* entry = reader.Find("entry"); entry != nullptr && entry->is_number_integer()) {
        std::int64_t keyId = 0;
        reader("entry", keyId);
        text.SetEntry(Kestrel::Engine::TableEntryReference(keyId));
    } else {
        std::string key;
        reader("entry", key);
        text.SetEntry(Kestrel::Engine::TableEntryReference(key));
    }
}

}  // namespace

void BaseConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    // Without a "hint" member the current text stays as it is.
    if (const auto* node = reader.Find("hint")) {
        ReadLocalizedString(reader.Member("hint", *node), hint);
    }
}

void ConditionWithHintData::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseConditionData::ReadJson(reader);
    reader("useHint", useHint);
    reader("hintSprite", hintSprite.key);
}

ConditionWithHintData::HintFactory::HintFactory(std::shared_ptr<Kestrel::IAssetLoader> loader)
    : assetLoader(std::move(loader)) {}

Kestrel::Task<std::shared_ptr<Kestrel::Engine::Sprite>> ConditionWithHintData::HintFactory::LoadHint(
    const ConditionWithHintData& data, Kestrel::CancellationToken token) const {
    // Not a coroutine: the data is read here, before any wait, so the caller need not keep it.
    if (!data.useHint) {
        return Kestrel::Task<std::shared_ptr<Kestrel::Engine::Sprite>>::FromResult(nullptr);
    }
    return assetLoader->LoadAsync<Kestrel::Engine::Sprite>(data.hintSprite.RuntimeKey(), std::move(token));
}

}  // namespace Cobbleton::Ecs::Conditions
