#pragma once

#include <memory>
#include <string>
#include <vector>

#include "home/carriages/CarriageComponents.h"
#include "home/components/InhabitantRole.h"
#include "home/records/InhabitantHomeState.h"
#include "items/components/CountedItems.h"
#include "platform/ecs/Aspect.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Stash.h"
#include "platform/engine/localization/LocalizedString.h"

namespace Kestrel::Engine {
class GameObject;
class Sprite;
}  // namespace Kestrel::Engine

namespace Cobbleton::Home {

// On an inhabitant's template entity.
struct InhabitantHomeTemplate {
    struct Level {
        int productivity = 0;
        // 0-based.
        int receptionLevelIndexRequired = 0;
        std::vector<Items::CountedEntityItem> price;
    };

    std::string id;
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    std::shared_ptr<Kestrel::Engine::GameObject> skin;
    Kestrel::Engine::LocalizedString inhabitantName;
    std::vector<Level> levels;
    InhabitantRole role = InhabitantRole::Any;
};

// On an inhabitant entity of the home.
struct InhabitantHomeComponent {
    std::string uniqueId;
    // 0-based.
    int levelIndex = 0;
    Kestrel::Ecs::Entity templateEntity;
};

// The inhabitant has not been seen yet.
struct IsNewInhabitantFlag {};

// On a rescued inhabitant's entity in an exploration stage, on an entity of its own for the
// exploration mirrors: the record just added to the home state.
struct InhabitantHomeAddedRequest {
    std::shared_ptr<InhabitantHomeState> state;
};

// Create this inhabitant on the train once a reception exists.
struct InhabitantHomeSpawnRequest {
    std::string modelId;
    std::string uniqueId;
    Kestrel::Ecs::Entity inhabitantTemplate;
    int level = 0;
    bool isNew = false;
};

// One frame (cleanup): the inhabitant was created / reached its next level in this frame.
struct InhabitantHomeSpawnFrame {};
struct InhabitantHomeUpgradeFrame {};

// On an inhabitant, from the reception window: buy its next level / it has been seen.
struct InhabitantHomeUpgradeRequest {};
struct RemoveIsNewInhabitantRequest {};

// On an entity of its own: the loading of this stage's inhabitants has been started.
struct InhabitantHomeLoadedFlag {};
// Joins the loaded flag once every saved record has been asked for (spawned, or skipped as
// unusable); with a one-frame entity carrying the frame in the frame it happens.
struct InhabitantHomeLoadingCompleteFlag {};
struct InhabitantHomeLoadingCompleteFrame {};

// The typed view over one inhabitant (world.GetAspectFactory<InhabitantHomeAspect>().Get(entity)).
struct InhabitantHomeAspect : Kestrel::Ecs::Aspect {
    Kestrel::Ecs::Stash<InhabitantHomeComponent>* inhabitantStash = nullptr;
    Kestrel::Ecs::Stash<InhabitantHomeTemplate>* templateStash = nullptr;
    Kestrel::Ecs::Stash<InhabitantHomeView>* viewStash = nullptr;
    Kestrel::Ecs::Stash<IsWorkingFlag>* workingStash = nullptr;
    Kestrel::Ecs::Stash<IsNewInhabitantFlag>* newStash = nullptr;

    void OnGetAspectFactory(Kestrel::Ecs::World& world) {
        inhabitantStash = &world.GetStash<InhabitantHomeComponent>();
        templateStash = &world.GetStash<InhabitantHomeTemplate>();
        viewStash = &world.GetStash<InhabitantHomeView>();
        workingStash = &world.GetStash<IsWorkingFlag>();
        newStash = &world.GetStash<IsNewInhabitantFlag>();
    }

    const Kestrel::Ecs::Entity& Entity() const { return entity; }
    InhabitantHomeComponent& Inhabitant() const { return inhabitantStash->Get(entity); }
    InhabitantHomeTemplate& Template() const { return templateStash->Get(Inhabitant().templateEntity); }
    int LevelIndexIndex() const { return Inhabitant().levelIndex; }
    const std::shared_ptr<Kestrel::Engine::GameObject>& Skin() const { return viewStash->Get(entity).skinPrefab; }
    const std::shared_ptr<Kestrel::Engine::Sprite>& Icon() const { return Template().icon; }
    const Kestrel::Engine::LocalizedString& Name() const { return Template().inhabitantName; }
    InhabitantRole Role() const { return Template().role; }
    std::vector<InhabitantHomeTemplate::Level>& Levels() const { return Template().levels; }
    InhabitantHomeTemplate::Level& CurrentLevel() const {
        return Levels().at(static_cast<std::size_t>(LevelIndexIndex()));
    }
    bool IsMaxLevel() const { return LevelIndexIndex() >= static_cast<int>(Levels().size()) - 1; }
    bool IsWorking() const { return workingStash->Has(entity); }
    bool IsNew() const { return newStash->Has(entity); }
};

}  // namespace Cobbleton::Home
