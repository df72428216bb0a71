#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/BaseSettings.h"
#include "platform/async/CancellationToken.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/AssetReference.h"
#include "units/animation/UnitAnimator.h"
#include "units/stats/Stats.h"
#include "world/common/EffectsComponent.h"
#include "world/common/UnitAgent.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Units {

class UnitFsmState;
class UnitCanvasView;

// What a unit's object template holds for the factory (scene side: UnitProvider).
struct Unit {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> unitTransform;
    UnitAnimator::Settings unitAnimator;
    Ecs::Common::UnitAgent::Settings unitAgent;
    Ecs::Common::EffectsComponent::Settings unitEffects;
    std::vector<Ecs::Common::Animations::ClipTiming> unitClipTimings;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> canvasPoint;

    // "unitTransform", "unitAnimator", "unitAgent", "unitEffects", "unitClipTimings", "canvasPoint".
    static void DeclareFields(Kestrel::Engine::FieldList<Unit>& fields);
};

// Scene files: {"type": "UnitProvider", "fields": {...Unit's fields}}.
class UnitProvider final : public Kestrel::Ecs::ComponentProvider<Unit> {};

// Tag of every unit entity.
struct UnitComponent {};

// Cancelled when the unit's scene object is destroyed; effects played on the unit are bound to it.
struct UnitLifecycleTokens {
    Kestrel::CancellationToken destroyToken;
};

// The loaded object templates of one unit model and the root state of its state machine, on the
// model's template entity shared by every unit of it.
struct UnitTemplate {
    std::vector<std::shared_ptr<UnitProvider>> unitPrefabVariants;
    std::shared_ptr<UnitFsmState> state;

    // One variant drawn at random on every read, so units of one model may look different.
    std::shared_ptr<UnitProvider> UnitPrefab() const;
};

// The input of UnitFactory::Create: the template entity, the saved-state id and the starting stats.
class UnitCreationData {
public:
    explicit UnitCreationData(Kestrel::Ecs::Entity templateEntity) : template_(templateEntity) {}
    virtual ~UnitCreationData() = default;

    Kestrel::Ecs::Entity Template() const { return template_; }

    std::string id;
    Stats stats;

private:
    Kestrel::Ecs::Entity template_;
};

// One-frame: the unit was just spawned (or respawned).
struct UnitCreatedFrame {
    bool isRespawn = false;
};

// Settings of every unit ("Game/Unit/Settings").
class UnitSettings final : public App::BaseSettings {
public:
    // Level difference from which an enemy is marked lethal on its canvas.
    int lethalLevelDiff = 3;
    // Seconds a corpse sinks before the unit is destroyed.
    float timeBeforeRemoveCorpse = 3;
    // The corpse's height over its decay, by the fraction of the corpse time gone.
    Kestrel::Engine::AnimationCurve displacementY = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, -1.2f);
    // Template keys of the canvas every unit gets and of the player's balloon.
    Kestrel::Engine::AssetReference unitCanvas;
    Kestrel::Engine::AssetReference contextBalloon;
    // The canvas template once loaded (the stage installer sets it from unitCanvas).
    std::shared_ptr<UnitCanvasView> unitCanvasTemplate;
    // The balloon template once loaded (the stage installer sets it from contextBalloon); the
    // player gets no balloon without one.
    std::shared_ptr<Kestrel::Engine::Component> contextBalloonTemplate;

    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::Units
