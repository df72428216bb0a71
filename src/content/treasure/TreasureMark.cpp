/*
 * Connects the scene's treasure marks and navigators to the entity world. The field lists name
 * what scene data can set, and the providers copy that data into components, filling in their own
 * transform where none was given.
 */
#include "content/treasure/TreasureMark.h"

#include "core/assets/DataAssetFields.h"
#include "platform/ecs/World.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Content {

// These strings are the keys of the scene data, so renaming one breaks data that still uses the
// old name.
void TreasureMark::DeclareFields(Kestrel::Engine::FieldList<TreasureMark>& fields) {
    fields.Add("model", &TreasureMark::model)
        .Add("spawnRadius", &TreasureMark::spawnRadius)
        .Add("timeBeforeDestroy", &TreasureMark::timeBeforeDestroy)
        .Add("transform", &TreasureMark::transform)
        .Add("animatorStateChanger", &TreasureMark::animatorStateChanger)
        .Add("physics", &TreasureMark::physics);
}

void TreasureMarkProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    // Works on a copy, so the fallback transform reaches the component without changing the
    // provider's authored data.
    TreasureMark mark = GetData();
    if (!mark.transform) {
        mark.transform = &GetTransform();
    }
    world.GetStash<TreasureMark>().Set(entity, std::move(mark));
}

void NavigatorData::DeclareFields(Kestrel::Engine::FieldList<NavigatorData>& fields) {
    fields.Add("transform", &NavigatorData::transform);
}

void NavigatorProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    const NavigatorData data = GetData();
    Navigator navigator{data.transform};
    if (!navigator.transform) {
        navigator.transform = &GetTransform();
    }
    world.GetStash<Navigator>().Set(entity, navigator);
}

// The names must match the "type" values in scene data.
void RegisterTreasureComponents() {
    Kestrel::Engine::ComponentRegistry::Global().Register<TreasureMarkProvider>("TreasureMarkProvider");
    Kestrel::Engine::ComponentRegistry::Global().Register<NavigatorProvider>("NavigatorProvider");
}

}  // namespace Cobbleton::Content
