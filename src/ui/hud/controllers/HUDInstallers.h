#pragma once

#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Ui {

class HUDResourceAnimationView;

// The HUD of every stage: backpack counter and quest view from the scene, the model, the pool of
// flying reward icons ("BaseResourceAnimationId", from `flyingViewTemplate` when given) and the
// HUD effect player.
class BaseHUDInstaller : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<BaseHUDInstaller>& fields);
    static constexpr const char* PoolGroup = "Pools/HUDResourceAnimationPoolGO";

    void InstallBindings(Kestrel::Di::Container& c) override;

    Kestrel::Engine::Ref<HUDResourceAnimationView> flyingViewTemplate;
};

class ExplorationHUDInstaller final : public BaseHUDInstaller {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ExplorationHUDInstaller>& fields) {
        fields.Include<BaseHUDInstaller>();
    }
    void InstallBindings(Kestrel::Di::Container& c) override;
};

// Also binds `HomeHUDController` under itself, and the carriage pool ("CarriageResourceAnimationId").
class HomeHUDInstaller final : public BaseHUDInstaller {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<HomeHUDInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& c) override;

    Kestrel::Engine::Ref<HUDResourceAnimationView> carriageFlyingViewTemplate;
};

// Registers the HUD's scene components and installers.
void RegisterHudComponents();

}  // namespace Cobbleton::Ui
