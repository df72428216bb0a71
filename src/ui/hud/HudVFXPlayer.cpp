/*
 * Keeps one transform per effect type and plays effects at it. HudVFXView hands its transform over
 * in Start, so a PlayVFX that comes earlier finds no point, logs a warning and plays nothing. The
 * enum value doubles as the array index, so a new type needs a larger points array as well as a
 * name in TypeName.
 */
#include "ui/hud/HudVFXPlayer.h"

#include <string>

#include "fx/IVFXPlayer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "ui/hud/HUDResourceAnimator.h"
#include "stages/StageTokenSource.h"

namespace Cobbleton::Ui {

HudVFXPlayer::HudVFXPlayer(std::shared_ptr<Fx::IVFXPlayer> vfxPlayer,
                           std::shared_ptr<Stages::IStageTokenProvider> stageToken)
    : vfxPlayer(std::move(vfxPlayer)), stageToken(std::move(stageToken)) {}

std::string_view HudVFXPlayer::TypeName(Type type) {
    switch (type) {
        case Type::QuestActivation:
            return "QuestActivation";
    }
    return "?";
}

void HudVFXPlayer::SetPoint(Type type, Kestrel::Engine::Transform* point) {
    const auto index = static_cast<std::size_t>(type);
    // A type beyond the array is dropped silently here; PlayVFX then treats it as a type without a
    // point.
    if (index < points.size()) {
        points[index] = point;
    }
}

void HudVFXPlayer::PlayVFX(Fx::VFX* vfx, Type type) {
    const auto index = static_cast<std::size_t>(type);
    Kestrel::Engine::Transform* point = index < points.size() ? points[index].Get() : nullptr;
    if (point == nullptr) {
        Kestrel::Engine::Debug::LogWarning("Точка hud vfx " + std::string(TypeName(type)) + " не найдена");
        return;
    }
    // The stage's token goes along with the effect; without a token provider a default token is
    // passed.
    vfxPlayer->PlayVfx(vfx, *point, 1.0f, stageToken ? stageToken->Token() : Kestrel::CancellationToken{});
}

void RegisterHudEffectComponents() {
    Kestrel::Engine::RegisterComponent<HudVFXView>("HudVFXView");
    Kestrel::Engine::RegisterComponent<HUDResourceAnimator>("HUDResourceAnimator");
    Kestrel::Engine::RegisterComponent<HUDResourceAnimationView>("HUDResourceAnimationView");
}

void HudVFXView::Start() {
    if (hudVfxPlayer) {
        hudVfxPlayer->SetPoint(IHudVFXPlayer::Type::QuestActivation, questActivationRoot.Get());
    }
}

}  // namespace Cobbleton::Ui
