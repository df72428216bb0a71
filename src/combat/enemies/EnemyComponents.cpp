/*
 * Holds the working parts of the enemy components: the named fields for scene data, the switching
 * of death objects, the pooled lists of spawn frames and the default transform of a spawn point. A
 * spawn frame owns its list from Create until Dispose hands it back to the pool.
 */
#include "combat/enemies/EnemyComponents.h"

#include "core/assets/DataAssetFields.h"
#include "platform/base/CollectionPool.h"
#include "platform/ecs/World.h"
#include "platform/engine/scenes/Fields.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Combat {

using EntityList = std::vector<Kestrel::Ecs::Entity>;

void EnemyUnit::DeclareFields(Kestrel::Engine::FieldList<EnemyUnit>& fields) {
    fields.Add("disableOnDeath", &EnemyUnit::disableOnDeath)
        .Add("enableOnDeath", &EnemyUnit::enableOnDeath)
        .Add("disableOnLuckyDeath", &EnemyUnit::disableOnLuckyDeath)
        .Add("enableOnLuckyDeath", &EnemyUnit::enableOnLuckyDeath);
}

namespace {

// References that give no object are skipped, so an empty entry does not keep the rest of the list
// from being switched.
void SetAll(const std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (Kestrel::Engine::GameObject* target = object.Get()) {
            target->SetActive(active);
        }
    }
}

}  // namespace

// The order decides for an object that is in several lists: enabling comes after disabling, and
// the lucky lists come last. An object in both enableOnDeath and disableOnLuckyDeath ends active
// after a plain death and inactive after a lucky one.
void EnemyUnitView::SetDie(bool isLucky) const {
    SetAll(disableOnDeath, false);
    SetAll(enableOnDeath, true);
    if (isLucky) {
        SetAll(disableOnLuckyDeath, false);
        SetAll(enableOnLuckyDeath, true);
    }
}

SpawnPointSpawnEnemyFrame SpawnPointSpawnEnemyFrame::Create() {
    SpawnPointSpawnEnemyFrame frame;
    frame.enemies = Kestrel::CollectionPool<EntityList>::Get();
    return frame;
}

SpawnPointSpawnEnemyFrame SpawnPointSpawnEnemyFrame::Create(Kestrel::Ecs::Entity enemy) {
    SpawnPointSpawnEnemyFrame frame = Create();
    frame.enemies->push_back(enemy);
    return frame;
}

// The entities are copied into the pooled list, so the caller keeps its own list and may change it
// afterwards without affecting the frame.
SpawnPointSpawnEnemyFrame SpawnPointSpawnEnemyFrame::Create(const EntityList& enemies) {
    SpawnPointSpawnEnemyFrame frame = Create();
    frame.enemies->assign(enemies.begin(), enemies.end());
    return frame;
}

// Once released, the list can be handed to another user of the pool, so nothing may keep a pointer
// to it beyond this call.
void SpawnPointSpawnEnemyFrame::Dispose() { Kestrel::CollectionPool<EntityList>::Release(enemies); }

void EnemySpawnPoint::DeclareFields(Kestrel::Engine::FieldList<EnemySpawnPoint>& fields) {
    fields.Add("model", &EnemySpawnPoint::model)
        .Add("point", &EnemySpawnPoint::point)
        .Add("spawnAreaPosition", &EnemySpawnPoint::spawnAreaPosition)
        .Add("spawnAreaSize", &EnemySpawnPoint::spawnAreaSize)
        .Add("spawnRotationSpread", &EnemySpawnPoint::spawnRotationSpread)
        .Add("visualModel", &EnemySpawnPoint::visualModel)
        .Add("animatorStateChanger", &EnemySpawnPoint::animatorStateChanger)
        .Add("animationSpawnDuration", &EnemySpawnPoint::animationSpawnDuration)
        .Add("animationDestroyDuration", &EnemySpawnPoint::animationDestroyDuration)
        .Add("physics", &EnemySpawnPoint::physics)
        .Add("visualRootSpawnVFX", &EnemySpawnPoint::visualRootSpawnVFX)
        .Add("enemySpawnVFX", &EnemySpawnPoint::enemySpawnVFX);
}

void EnemySpawnPointProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    // The default transform is filled in on this local value, which is then moved into the
    // entity's component; the fallback is not written back to the provider.
    EnemySpawnPoint data = GetData();
    if (!data.point) {
        data.point = &GetTransform();
    }
    world.GetStash<EnemySpawnPoint>().Set(entity, std::move(data));
}

}  // namespace Cobbleton::Combat
