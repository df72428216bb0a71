#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Fx {
class IVFXPlayer;
class VFX;
}  // namespace Cobbleton::Fx
namespace Cobbleton::Stages {
class IStageTokenProvider;
}

namespace Cobbleton::Ui {

// Named points of the HUD where effects play.
enum class HudVFXType { QuestActivation = 0 };

// Plays effects at the HUD's named points (the quest activation effect).
class IHudVFXPlayer {
public:
    using Type = HudVFXType;
    virtual ~IHudVFXPlayer() = default;
    // Replaces the point given before for the type.
    virtual void SetPoint(Type type, Kestrel::Engine::Transform* point) = 0;
    // Warns "Точка hud vfx <type> не найдена" when the type has no point.
    virtual void PlayVFX(Fx::VFX* vfx, Type type) = 0;
};

class HudVFXPlayer final : public IHudVFXPlayer {
public:
    using Interfaces = Kestrel::Di::Types<IHudVFXPlayer>;
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Fx::IVFXPlayer>, std::shared_ptr<Stages::IStageTokenProvider>>;
    HudVFXPlayer(std::shared_ptr<Fx::IVFXPlayer> vfxPlayer, std::shared_ptr<Stages::IStageTokenProvider> stageToken);

    void SetPoint(Type type, Kestrel::Engine::Transform* point) override;
    void PlayVFX(Fx::VFX* vfx, Type type) override;

    static std::string_view TypeName(Type type);

private:
    std::shared_ptr<Fx::IVFXPlayer> vfxPlayer;
    std::shared_ptr<Stages::IStageTokenProvider> stageToken;
    std::array<Kestrel::Engine::Ref<Kestrel::Engine::Transform>, 1> points;
};

// The HUD's effect points, registered when its scene starts.
class HudVFXView final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<HudVFXView>& fields) {
        fields.Add("questActivationRoot", &HudVFXView::questActivationRoot);
    }
    using ConstructDependencies = Kestrel::Di::Inject<std::shared_ptr<IHudVFXPlayer>>;
    void Construct(std::shared_ptr<IHudVFXPlayer> player) { hudVfxPlayer = std::move(player); }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> questActivationRoot;

private:
    void Start() override;

    std::shared_ptr<IHudVFXPlayer> hudVfxPlayer;
};

// Registers the HUD's effect point view and resource fly-in components.
void RegisterHudEffectComponents();

}  // namespace Cobbleton::Ui
