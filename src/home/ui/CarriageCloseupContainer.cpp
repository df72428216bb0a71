/*
 * Swaps the carriage model held under visualHolder and plays the particle effects that go with it.
 * SetVisual clears the old model through Disable, then clones the new template and passes the
 * worker skins on to its placement. The skin reference is the shared state: while it is empty, the
 * calls that dress the model do nothing, so SetVisual has to come before them.
 */
#include "home/ui/CarriageCloseupContainer.h"

#include "home/carriages/CarriageSkin.h"
#include "home/reception/CarriageWorkerPlacement.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/scenes/Template.h"

namespace Cobbleton::Home {

void CarriageCloseupContainer::DeclareFields(Kestrel::Engine::FieldList<CarriageCloseupContainer>& fields) {
    fields.Add("visualHolder", &CarriageCloseupContainer::visualHolder)
        .Add("upgradeVfx", &CarriageCloseupContainer::upgradeVfx)
        .Add("buildVfx", &CarriageCloseupContainer::buildVfx);
}

void CarriageCloseupContainer::SetVisual(CarriageSkin* skinTemplate, const WorkerSkins& workerSkins) {
    // Runs before the null check, so a null template still removes the previous model and leaves
    // the container inactive.
    Disable();
    if (skinTemplate == nullptr) {
        return;
    }
    GetGameObject().SetActive(true);
    skin = &Kestrel::Engine::Instantiate(*skinTemplate, visualHolder.Get());
    SetInhabitants(workerSkins);
}

void CarriageCloseupContainer::Disable() {
    if (CarriageSkin* current = skin.Get()) {
        Kestrel::Engine::Object::Destroy(&current->GetGameObject());
    }
    // Dropped at once so that later calls don't reach the model just handed to Destroy.
    skin.Reset();
    GetGameObject().SetActive(false);
}

void CarriageCloseupContainer::SetInhabitants(const WorkerSkins& workerSkins) {
    if (CarriageSkin* current = skin.Get()) {
        if (CarriageWorkerPlacement* placement = current->WorkerPlacement()) {
            placement->SetInhabitants(workerSkins);
        }
    }
}

void CarriageCloseupContainer::SetRepairMaterial(const std::shared_ptr<Kestrel::Engine::Material>& material) {
    if (CarriageSkin* current = skin.Get()) {
        current->SetMaterial(material);
        current->DisableActiveOnlyObjects();
    }
}

void CarriageCloseupContainer::PlayBuildVfx() {
    if (Kestrel::Engine::ParticleSystem* vfx = buildVfx.Get()) {
        vfx->Play();
    }
}

void CarriageCloseupContainer::PlayUpgradeVfx() {
    if (Kestrel::Engine::ParticleSystem* vfx = upgradeVfx.Get()) {
        vfx->Play();
    }
}

}  // namespace Cobbleton::Home
