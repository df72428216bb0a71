#pragma once

#include <memory>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/ui/Text.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel::Engine {
class Canvas;
class Image;
template <class T>
class FieldList;
}  // namespace Kestrel::Engine
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Items {
class ResourceStorageView;
}
namespace Cobbleton::Ui {
class ItemView;
class TimedProgressBar;
}  // namespace Cobbleton::Ui
namespace Cobbleton::Utils {
class TimedAnimatorView;
}

namespace Cobbleton::Buildings {

// One input's icon and its counter of stock and limit.
class InputZoneView final : public Kestrel::Engine::Component {
public:
    // "limitedCounter" (a text), "icon".
    static void DeclareFields(Kestrel::Engine::FieldList<InputZoneView>& fields);
    // Writes only when something changed.
    void SetData(std::shared_ptr<Kestrel::Engine::Sprite> sprite, int count, int limit);

    Kestrel::Engine::Ref<Kestrel::Engine::Text> limitedCounter;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;

private:
    std::shared_ptr<Kestrel::Engine::Sprite> shownSprite;
    int shownCount = -1;
    int shownLimit = -1;
};

// What the player sees of a craft building: counters, the recipe, the stacks on its zones, a
// cycle's progress and the mark on the output zone.
struct CraftBuildingView {
    std::vector<Kestrel::Engine::Ref<InputZoneView>> inputZoneViews;
    std::vector<Kestrel::Engine::Ref<Ui::ItemView>> inputItemViews;
    Kestrel::Engine::Ref<Ui::ItemView> outputView;
    Kestrel::Engine::Ref<Ui::TimedProgressBar> progressBar;
    Kestrel::Engine::Ref<Utils::TimedAnimatorView> animatorView;
    Kestrel::Engine::Ref<Items::ResourceStorageView> outputStorageView;
    std::vector<Kestrel::Engine::Ref<Items::ResourceStorageView>> inputStorageViews;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> outputZoneVisual;
    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> craftPopup;
    // The recipe's item views are written once.
    bool recipeShown = false;

    static void DeclareFields(Kestrel::Engine::FieldList<CraftBuildingView>& fields);
    // Every stacked view back to its pool.
    void DisposeStacks();
};

class CraftBuildingViewProvider final : public Kestrel::Ecs::ComponentProvider<CraftBuildingView> {};

// Drives the views from the zones and the production markers: counters, the flight of each unit
// taken (which lands it), restored stacks, cycle starts and ends, and units handed out.
class CraftBuildingViewSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Ecs::ICobbleWorld>>;
    explicit CraftBuildingViewSystem(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld = nullptr);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Refresh(Kestrel::Ecs::World& world);
    void InputUnits(Kestrel::Ecs::World& world);
    void CycleStarts(Kestrel::Ecs::World& world);
    void CycleEnds(Kestrel::Ecs::World& world);
    void OutputUnits(Kestrel::Ecs::World& world);

    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld;
    Kestrel::Ecs::Filter* buildings = nullptr;
    Kestrel::Ecs::Filter* inputFrames = nullptr;
    Kestrel::Ecs::Filter* starts = nullptr;
    Kestrel::Ecs::Filter* finishes = nullptr;
    Kestrel::Ecs::Filter* outputs = nullptr;
};

void RegisterCraftBuildingViewComponents();

}  // namespace Cobbleton::Buildings
