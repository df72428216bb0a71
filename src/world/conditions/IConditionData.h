#pragma once

#include <memory>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/scenes/AssetReference.h"
#include "platform/json/JsonFwd.h"
#include "world/conditions/IConditionSpecification.h"

namespace Kestrel {
class IAssetLoader;
}

namespace Kestrel::Di {
class Instantiator;
}

namespace Kestrel::Engine {
class Sprite;
}

namespace Cobbleton::Ecs::Conditions {

// Editor data of one condition, a record of a family told apart by its "type" (the data class's
// registered name; see ConditionDataTypes). It builds its own blueprint, so the factory needs
// no list of kinds.
class IConditionData {
public:
    using JsonConverterBase = IConditionData;

    virtual ~IConditionData() = default;

    virtual const Kestrel::Engine::LocalizedString& Hint() const = 0;
    // Loads what the kind needs (once per template) and returns its blueprint.
    virtual Kestrel::Task<std::shared_ptr<IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, Kestrel::CancellationToken token) const = 0;

    // Reads the record's members (the "type" included).
    virtual void ReadJson(const Kestrel::Json::Reader& reader) = 0;

    // The "type" it was read with.
    std::string type;
};

// The base of every condition's data: its localized hint.
class BaseConditionData : public IConditionData {
public:
    const Kestrel::Engine::LocalizedString& Hint() const override { return hint; }
    // Reads "type" and "hint" ({"table": .., "entry": ..}).
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::Engine::LocalizedString hint;
};

// Condition data with an optional balloon hint sprite.
class ConditionWithHintData : public BaseConditionData {
public:
    // Loads the data's hint sprite; made through the instantiator by the data classes that need it.
    class HintFactory {
    public:
        using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::IAssetLoader>>;
        explicit HintFactory(std::shared_ptr<Kestrel::IAssetLoader> assetLoader);

        // No sprite when the data does not use its hint; otherwise the sprite of its hintSprite key.
        Kestrel::Task<std::shared_ptr<Kestrel::Engine::Sprite>> LoadHint(
            const ConditionWithHintData& data, Kestrel::CancellationToken token) const;

    private:
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
    };

    // Reads the base's members, "useHint" and "hintSprite" (a content key or null).
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool useHint = false;
    Kestrel::Engine::AssetReference hintSprite;
};

}  // namespace Cobbleton::Ecs::Conditions
