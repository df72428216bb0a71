#pragma once

#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "items/containers/ResourceContainerDataModel.h"
#include "platform/async/CancellationToken.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/tween/Tweener.h"
#include "stages/spawn/IDataComponent.h"
#include "world/common/ProcessorComponent.h"

namespace Kestrel::Engine {
class Canvas;
class Material;
class ParticleSystem;
class Renderer;
}  // namespace Kestrel::Engine
namespace Cobbleton::Audio {
class SfxCategoryCue;
}
namespace Cobbleton::Utils {
class AnimatorStateChanger;
}
namespace Cobbleton::Stages {
class IStageTokenProvider;
}
namespace Cobbleton::Ui {
class TimedProgressBar;
}

namespace Cobbleton::Items {

// The look of one step change of a tween-animated container (or of its respawn).
struct ResourceContainerLevelSettings {
    int level = 0;
    // The name of the sound category played at the change; empty for none.
    std::string cueCategory;
    Ecs::Common::TripleEase position;
    Ecs::Common::TripleEase scale;
    Ecs::Common::TripleEase rotation;

    // "level", "cueCategory", "position", "scale", "rotation".
    static void DeclareFields(Kestrel::Engine::FieldList<ResourceContainerLevelSettings>& fields);
};

// Plays a container's steps by moving, turning and scaling its root over one level object per step.
class ResourceContainerTweenAnimator final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ResourceContainerTweenAnimator>& fields);

    void Construct(std::shared_ptr<Stages::IStageTokenProvider> stageToken);
    void OnDestroy() override;

    void Respawn();
    // A level without settings leaves the look as it is.
    void ChangeLevel(int level, bool isForceChange);
    void SetLevelActive(int level);
    static void UpdateVisual(Kestrel::Engine::Transform& root, const ResourceContainerLevelSettings& settings,
                             float progress);
    void PlaySFX(const std::string& category);

    const std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>>& Levels() const { return levels; }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> root;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> levels;
    std::vector<ResourceContainerLevelSettings> levelSettings;
    ResourceContainerLevelSettings respawnSettings;
    float changeLevelDuration = 0.3f;
    float respawnDuration = 0.3f;
    Kestrel::Engine::Ref<Audio::SfxCategoryCue> categoryCue;

private:
    void Play(const ResourceContainerLevelSettings& settings, float duration);
    void CancelRunning();

    std::shared_ptr<Stages::IStageTokenProvider> stageToken;
    Kestrel::CancellationTokenSource running;
    Kestrel::Tween::Tweener<float> tween;
};

enum class ResourceContainerAnimationType { Default = 0, Tween = 1 };

// How a container plays its steps: an animator state machine ("CurrentState", "ChangeState",
// "ForceChange") or a tween animator.
struct ResourceContainerAnimatorSettings {
    ResourceContainerAnimationType type = ResourceContainerAnimationType::Default;
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> stateChanger;
    Kestrel::Engine::Ref<ResourceContainerTweenAnimator> tweenAnimator;

    // "type", "stateChanger", "tweenAnimator".
    static void DeclareFields(Kestrel::Engine::FieldList<ResourceContainerAnimatorSettings>& fields);
};

// A placed container as the scene authors it.
struct ResourceContainer final : Stages::IDataComponent, Stages::IPhysicalComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<ResourceContainer>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return model; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return transform; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    std::shared_ptr<ResourceContainerDataModel> model;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> levelChangeParticleSystem;
    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> canvas;
    Kestrel::Engine::Ref<Ui::TimedProgressBar> timedProgressBar;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Renderer>> visualStages;
    std::vector<std::shared_ptr<Kestrel::Engine::Material>> lockedVisualStateMaterial;
    ResourceContainerAnimatorSettings animationSettings;
    Kestrel::Engine::LayerMask pushOutMask;
};

// Scene side of ResourceContainer ({"type": "ResourceContainerProvider", "fields": {...}}): a
// transform left unset is the provider's own; visual stages left unset are looked up when its
// entity is set up (with a warning, or an error when none is found).
class ResourceContainerProvider final : public Kestrel::Ecs::ComponentProvider<ResourceContainer> {
public:
    // Fills `visualStages` from the animation objects when the editor left it empty.
    void EnsureVisualStage();

private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// What every container of one data model shares.
struct ResourceContainerTemplate {
    std::string id;
    Kestrel::Ecs::Entity reward;
    ToolPerformType tool = ToolPerformType::None;
    int toolLevel = 0;
    float dropRadius = 0;
    float respawnTime = 0;
    std::vector<ResourceContainerStage> stages;
    std::vector<std::shared_ptr<Kestrel::Engine::Material>> defaultLockedMaterials;
    bool shouldRespawn = false;
};

// A container's locked look and countdown bar.
struct ResourceContainerView {
    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> canvas;
    Kestrel::Engine::Ref<Ui::TimedProgressBar> timedProgressBar;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Renderer>> visualStages;
    std::map<Kestrel::Engine::Renderer*, std::vector<std::shared_ptr<Kestrel::Engine::Material>>> unlockedMaterials;
    std::vector<std::shared_ptr<Kestrel::Engine::Material>> lockedMaterials;
    bool isLockedVisual = false;

    // Sets the look and applies it.
    void Initialize(bool isLocked);
    void InvalidateVisual();
    // Shows (fill 0, canvas object active and enabled) or hides the countdown bar.
    void SetActive(bool isActive);
    // Applies only a change.
    void SetIsLockVisual(bool isLocked);
};

// How a container plays its looks; its collider's object goes off while it is consumed.
struct ResourceContainerAnimator {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> physics;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> levelChangeParticleSystem;
    ResourceContainerAnimatorSettings settings;

    void SetActivePhysics(bool isActive) const;
};

}  // namespace Cobbleton::Items

template <>
struct Kestrel::Engine::EnumNames<Cobbleton::Items::ResourceContainerAnimationType> {
    static constexpr std::array<std::pair<Cobbleton::Items::ResourceContainerAnimationType, std::string_view>, 2>
        values{{
            {Cobbleton::Items::ResourceContainerAnimationType::Default, "Default"},
            {Cobbleton::Items::ResourceContainerAnimationType::Tween, "Tween"},
        }};
};
