#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/models/BaseSettings.h"
#include "input/tapping/SceneTapping.h"
#include "items/components/CountedItems.h"
#include "platform/di/Inject.h"
#include "platform/di/MemoryPool.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "world/actions/IAction.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel {
class DataAssetRegistry;
}
namespace Kestrel::Ecs {
class Filter;
template <class T>
class Stash;
template <class T>
class WorldEvent;
class EntityProvider;
}  // namespace Kestrel::Ecs
namespace Kestrel::Engine {
template <class T>
class FieldList;
}
namespace Kestrel::Ui {
class WindowManager;
}
namespace Cobbleton::Utils {
class AnimatorStateChanger;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Units {
struct CollisionUpdateFrame;
}

namespace Cobbleton::Buildings {

// The upgrade a building offers: its current level number, the price (the first entry is charged)
// and the parameter the upgrade improves, now and after. Absent at the last level.
struct UpgradeComponent {
    int level = 0;
    std::vector<Items::CountedEntityItem> price;
    int fromValue = 0;
    int toValue = 0;
    Kestrel::Engine::LocalizedString parameterName;
};

// Request: perform one upgrade (the building kind's upgrade system removes it).
struct UpgradeFlag {};
// The upgrade window is open for this building; its popup is hidden meanwhile.
struct UpgradeWindowOpenedFlag {};
// A timed upgrade in progress.
struct UpgradeProcess {
    float timer = 0;
    float duration = 0;
};

// World events (next frame): put the building's animator into the state of `level`, without and
// with a transition. -1 is a locked building, 0 one just unlocked, otherwise the level number.
struct SetBuildingAnimationStateEvent {
    Kestrel::Ecs::Entity entity;
    int level = 0;
};
struct ChangeBuildingAnimationStateEvent {
    Kestrel::Ecs::Entity entity;
    int level = 0;
};

// The world popup over an upgradable building; a tap flags the building and asks for the upgrade
// window.
class UpgradePopup final : public Kestrel::Engine::Component, public Kestrel::Input::IInputTapHandler {
public:
    // Spawned with (building, parent).
    // Inline, so that the stage UI installer binds it without linking the buildings.
    class Pool final : public Kestrel::Di::ObjectMemoryPool<UpgradePopup, Kestrel::Ecs::Entity, Kestrel::Engine::Transform*> {
    protected:
        void Reinitialize(const std::shared_ptr<UpgradePopup>& item, Kestrel::Ecs::Entity building,
                          Kestrel::Engine::Transform* parent) override {
            item->OnSpawned(building, parent);
        }
        void OnDespawned(const Item& item) override {
            item->OnDespawned();
            item->building_ = {};
            ObjectMemoryPool::OnDespawned(item);
        }
    };

    static void DeclareFields(Kestrel::Engine::FieldList<UpgradePopup>& fields);

    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Ecs::ICobbleWorld>,
                                                      Kestrel::Di::Optional<Kestrel::Ui::WindowManager>>;
    void Construct(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld,
                   std::shared_ptr<Kestrel::Ui::WindowManager> windowManager);

    // Adds UpgradeWindowOpenedFlag, opens the upgrade window (not awaited) and raises a PressButton
    // feedback mark. Inline, through the handler Construct sets: the popup's type stays complete
    // wherever it is named (the stage UI installer binds its pool without linking the buildings).
    void OnTap(Kestrel::Engine::Vector3) override {
        if (onTap_) {
            onTap_();
        }
    }
    void OnDespawned() {}

    void OnSpawned(Kestrel::Ecs::Entity building, Kestrel::Engine::Transform* parent) {
        building_ = building;
        if (parent != nullptr) {
            GetTransform().SetParent(parent, false);
            GetTransform().SetLocalPosition({0, 0, 0});
        }
    }
    // The building it stands over (null while parked).
    Kestrel::Ecs::Entity Building() const { return building_; }

private:
    Kestrel::Ecs::Entity building_;
    void Tap();

    std::shared_ptr<Ecs::ICobbleWorld> world_;
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager_;
    std::function<void()> onTap_;
};

// A building's upgrade anchor: where its popup shows, which scene entity the player must touch,
// and the animator that follows its level.
struct UpgradeBuildingView {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> popupRoot;
    Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider> collisionTarget;
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> animatorStateChanger;
    std::shared_ptr<UpgradePopup> upgradePopup;

    // "popupRoot", "collisionTarget", "animatorStateChanger".
    static void DeclareFields(Kestrel::Engine::FieldList<UpgradeBuildingView>& fields);
};

class UpgradeBuildingViewProvider final : public Kestrel::Ecs::ComponentProvider<UpgradeBuildingView> {};

// The names of the parameters the upgrades of craft buildings and resource getters improve.
// "Game/Settings/UpgradeBuildingLocalizationSettings".
class UpgradeBuildingLocalizationSettings final : public App::BaseSettings {
public:
    // "craftBuildingLimitName", "resourceGetterLimitName": {"table", "entry"} each.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::Engine::LocalizedString craftBuildingLimitName;
    Kestrel::Engine::LocalizedString resourceGetterLimitName;
};

// Shows a building's popup while it offers an upgrade, its window is closed and the player's
// detector touches its collision target; returns it to the pool otherwise.
class UpgradeBuildingViewSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<UpgradePopup::Pool>>;
    // Without a pool no popup shows.
    explicit UpgradeBuildingViewSystem(std::shared_ptr<UpgradePopup::Pool> pool);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    std::shared_ptr<UpgradePopup::Pool> pool;
    Kestrel::Ecs::Filter* buildings = nullptr;
    Kestrel::Ecs::Filter* detectors = nullptr;
    Kestrel::Ecs::Stash<UpgradeBuildingView>* views = nullptr;
};

// Late: drives the buildings' animators from the two animation events ("CurrentState", and the
// "ChangeState" trigger for a change).
class UpgradeBuildingAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::WorldEvent<SetBuildingAnimationStateEvent>* setEvents = nullptr;
    Kestrel::Ecs::WorldEvent<ChangeBuildingAnimationStateEvent>* changeEvents = nullptr;
    Kestrel::Ecs::Stash<UpgradeBuildingView>* views = nullptr;
};

// Flags one upgrade of its entity when that offers one.
class UpgradeLevelAction final : public Ecs::Actions::IAction {
public:
    void DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;
};

// {"type": "UpgradeLevelActionData"}.
class UpgradeLevelActionData final : public Ecs::Actions::IActionData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
        Kestrel::CancellationToken token) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// Scene components (the anchor's provider, the popup) and the action data, by name.
void RegisterUpgradeComponents();
// The settings class, for data assets.
void RegisterUpgradeDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Buildings
