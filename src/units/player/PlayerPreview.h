#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel::Engine {
class Animator;
class Camera;
}  // namespace Kestrel::Engine

namespace Cobbleton::Units {

class PlayerSkin;

// On the player's preview unit (the menu's mirror of the player): its model and the player unit it
// mirrors. Its mirrored equipment changes are not reported.
struct PlayerPreview {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> skin;
    Kestrel::Ecs::Entity target;
};

// The boot scene's stage for the player menu's picture: the preview model goes under `anchor`, is
// animated by `animator` (whose animation events never fire) and drawn by `previewCamera` on the
// one layer of `layer`.
// Scene files: {"type": "PlayerPreviewRig", "fields": {"anchor": {"ref": 1}, "animator": {"ref": 2},
// "previewCamera": {"ref": 3}, "layer": ["Preview"]}}; a mask of none or several layers is refused.
class PlayerPreviewRig final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<PlayerPreviewRig>& fields);

    Kestrel::Engine::Transform* Anchor() const { return anchor.Get(); }
    Kestrel::Engine::Animator* PreviewAnimator() const { return animator.Get(); }
    Kestrel::Engine::Camera* PreviewCamera() const { return previewCamera.Get(); }
    Kestrel::Engine::LayerMask Layer() const { return layer; }
    // The layer number of the mask's single layer.
    int LayerIndex() const;

    Kestrel::Ecs::Entity Preview() const { return preview_; }
    void SetPreview(Kestrel::Ecs::Entity preview) { preview_ = preview; }
    void ClearPreview() { preview_ = {}; }

    // For rigs made in code (tests); scene files go through the fields.
    void Set(Kestrel::Engine::Transform* anchorTransform, Kestrel::Engine::Animator* previewAnimator,
             Kestrel::Engine::LayerMask previewLayer);

protected:
    void Awake() override;

private:
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> anchor;
    Kestrel::Engine::Ref<Kestrel::Engine::Animator> animator;
    Kestrel::Engine::Ref<Kestrel::Engine::Camera> previewCamera;
    Kestrel::Engine::LayerMask layer;
    Kestrel::Ecs::Entity preview_;
};

// Whether the mask names exactly one layer.
bool IsSingleLayer(Kestrel::Engine::LayerMask mask);

// Destroys a preview entity: its model, then the entity while it is still the live one at its
// place. Nothing for none, a disposed entity or outside play.
void DestroyPlayerPreview(Kestrel::Ecs::Entity preview);

// In the frame a player unit is created: copies its model under the rig's anchor and makes the
// preview entity that mirrors the unit (stats, health, speeds, effects, feedback, owned and worn
// equipment, the current level's modifications), which never attacks or moves.
class PlayerPreviewCreationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<PlayerPreviewRig>>;
    explicit PlayerPreviewCreationSystem(std::shared_ptr<PlayerPreviewRig> rig);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Create(Kestrel::Ecs::Entity unit);

    std::shared_ptr<PlayerPreviewRig> rig_;
    Kestrel::Ecs::Filter* created_ = nullptr;
};

// A player's level-up is mirrored on every preview: its level modifications and base stats (not
// the regeneration rates).
class PlayerPreviewChangeLevelSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* leveled_ = nullptr;
    Kestrel::Ecs::Filter* previews_ = nullptr;
};

// Equipment requests go both ways: the player's to its preview, then every preview's to its
// player (the menu equips the preview), marking the preview changed.
class PlayerPreviewEquipmentSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* playerEquips_ = nullptr;
    Kestrel::Ecs::Filter* playerRemoves_ = nullptr;
    Kestrel::Ecs::Filter* playerUpgrades_ = nullptr;
    Kestrel::Ecs::Filter* previewEquips_ = nullptr;
    Kestrel::Ecs::Filter* previewRemoves_ = nullptr;
    Kestrel::Ecs::Filter* previewUpgrades_ = nullptr;
};

// A dead player's preview goes with its model; the rig's current preview also goes with the
// stage's world.
class PlayerPreviewDestroySystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<PlayerPreviewRig>>;
    explicit PlayerPreviewDestroySystem(std::shared_ptr<PlayerPreviewRig> rig);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    std::shared_ptr<PlayerPreviewRig> rig_;
    Kestrel::Ecs::Filter* dead_ = nullptr;
};

// An equipment item the player picks up is owned by its preview too (once per unit stored).
class PlayerPreviewEquipmentPickupSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* stored_ = nullptr;
};

}  // namespace Cobbleton::Units
