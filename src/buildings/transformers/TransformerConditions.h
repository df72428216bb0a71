#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelLink.h"
#include "buildings/conditions/TransformerItemPriceCondition.h"
#include "buildings/records/TransformerItemPriceConditionState.h"
#include "buildings/records/TransformerLevelConditionState.h"
#include "items/inventory/InventorySettings.h"
#include "platform/di/Inject.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"
#include "world/conditions/kinds/InteractionDurationCondition.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {
class CountedItemLoader;
class IWorldObjectRegistry;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Buildings {

class TransformerBuildingDataModel;

// "TransformerItemPriceConditionData": {"hint", "price": [{"itemData",
// "count"}]}.
class TransformerItemPriceConditionData final : public Ecs::Conditions::BaseConditionData {
public:
    // Loads the price's item templates.
    class Factory {
    public:
        using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::CountedItemLoader>>;
        explicit Factory(std::shared_ptr<Stages::CountedItemLoader> loader);

        Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
            std::vector<Items::CountedItem> price, Kestrel::Engine::LocalizedString hint,
            Kestrel::CancellationToken token) const;

    private:
        std::shared_ptr<Stages::CountedItemLoader> loader;
    };

    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, Kestrel::CancellationToken token) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<Items::CountedItemData> price;
};

class TransformerItemPriceConditionSpecification final
    : public Ecs::Conditions::ConditionSpecification<TransformerItemPriceConditionState> {
public:
    TransformerItemPriceConditionSpecification(std::vector<Items::CountedEntityItem> price,
                                               std::shared_ptr<const Ecs::Conditions::HintData> hint);
    const std::vector<Items::CountedEntityItem>& Price() const { return price; }

protected:
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(
        const std::string& uniqueId, std::shared_ptr<TransformerItemPriceConditionState> state) const override;
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    std::vector<Items::CountedEntityItem> price;
    // Keyed by item id; an item named twice sums its counts.
    TransformerItemPriceCondition::Price keyed;
};

// "TransformerLevelConditionData": {"hint", "useHint", "hintSprite",
// "shouldTargetDataModel", "model" (a transformer model id), "level" (the level number, from 1)}.
class TransformerLevelConditionData final : public Ecs::Conditions::ConditionWithHintData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, Kestrel::CancellationToken token) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool shouldTargetDataModel = false;
    App::ModelLink<TransformerBuildingDataModel> model;
    int level = 1;
};

struct TransformerLevelTracker : Ecs::Conditions::IConditionTracker {
    std::string id;
    bool isUniqueId = true;
    int currentLevelIndex = 0;
    bool isAnimationDone = true;
};

// Met once the transformer (by unique id, or the first of a model) has reached the level index and
// its upgrade into it has finished.
class TransformerLevelCondition final : public Ecs::Conditions::BaseConditionWithTracker<TransformerLevelTracker> {
public:
    TransformerLevelCondition(int levelIndexRequirement, std::string id, bool isUniqueId,
                              std::shared_ptr<TransformerLevelConditionState> state,
                              std::shared_ptr<const Ecs::Conditions::HintData> hint,
                              std::shared_ptr<Stages::IWorldObjectRegistry> registry);

    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override;
    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;

    int LevelIndexRequirement() const { return levelIndexRequirement; }
    const std::string& Id() const { return id; }
    bool IsUniqueId() const { return isUniqueId; }

protected:
    void ConfigureTrackerInternal(TransformerLevelTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               TransformerLevelTracker& tracker) override;
    std::shared_ptr<World::ConditionState> GetConditionState(TransformerLevelTracker& tracker) override;

private:
    int levelIndexRequirement;
    std::string id;
    bool isUniqueId;
    std::shared_ptr<TransformerLevelConditionState> conditionState;
    std::shared_ptr<Stages::IWorldObjectRegistry> registry;
};

class TransformerLevelConditionSpecification final
    : public Ecs::Conditions::ConditionSpecification<TransformerLevelConditionState> {
public:
    TransformerLevelConditionSpecification(std::string id, bool shouldTargetDataModel, int levelIndex,
                                           std::shared_ptr<const Ecs::Conditions::HintData> hint,
                                           std::shared_ptr<Stages::IWorldObjectRegistry> registry = nullptr);
    int LevelIndex() const { return levelIndex; }

protected:
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(
        const std::string& uniqueId, std::shared_ptr<TransformerLevelConditionState> state) const override;
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    std::string id;
    bool shouldTargetDataModel;
    int levelIndex;
    std::shared_ptr<Stages::IWorldObjectRegistry> registry;
};

// Update: copies each active transformer's zone totals into the price trackers of its unique id.
class TransformerItemPriceConditionTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* transformers = nullptr;
    Kestrel::Ecs::Filter* trackers = nullptr;
};

// Update: in the frames an upgrade starts or ends, the level trackers of that transformer (or of its
// model) learn its level index and whether the animation is done.
class TransformerLevelConditionTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Stages::IWorldObjectRegistry>>;
    explicit TransformerLevelConditionTrackSystem(std::shared_ptr<Stages::IWorldObjectRegistry> registry);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IWorldObjectRegistry> registry;
    Kestrel::Ecs::Filter* upgraded = nullptr;
    Kestrel::Ecs::Filter* trackers = nullptr;
};

// Standing in a transformer's input zone counts as interacting with the transformer.
class TransformerInteractionDurationConditionTrackSystem final
    : public Ecs::Conditions::BaseInteractionDurationTrackSystem {
public:
    void OnAwake() override;
    // The first transformer whose input zone is `zone`.
    bool LookupTarget(Kestrel::Ecs::Entity zone, Kestrel::Ecs::Entity& target) override;

private:
    Kestrel::Ecs::Filter* transformers = nullptr;
};

// The two condition kinds' data, by their qualified names.
void RegisterTransformerConditions();

}  // namespace Cobbleton::Buildings
