#pragma once

#include <memory>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class GameObject;
class Material;
class ParticleSystem;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Home {

class CarriageSkin;

// The close-up carriage model behind the carriage window; inactive while it shows none.
class CarriageCloseupContainer final : public Kestrel::Engine::Component {
public:
    using WorkerSkins = std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>>;

    // "visualHolder", "upgradeVfx", "buildVfx".
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageCloseupContainer>& fields);

    // Shows a copy of the skin template (none: the container stays inactive).
    void SetVisual(CarriageSkin* skinTemplate, const WorkerSkins& workerSkins);
    void Disable();
    void SetInhabitants(const WorkerSkins& workerSkins);
    void SetRepairMaterial(const std::shared_ptr<Kestrel::Engine::Material>& material);
    void PlayBuildVfx();
    void PlayUpgradeVfx();
    CarriageSkin* Skin() const { return skin.Get(); }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> visualHolder;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> upgradeVfx;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> buildVfx;

private:
    Kestrel::Engine::Ref<CarriageSkin> skin;
};

}  // namespace Cobbleton::Home
