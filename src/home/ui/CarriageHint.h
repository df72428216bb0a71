#pragma once

#include "core/ReloadableCancellationTokenSource.h"
#include "platform/base/Event.h"
#include "platform/async/Task.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class Animator;
class Image;
class LocalizeStringEvent;
}  // namespace Kestrel::Engine
namespace Kestrel::Ui {
class RaycastInterceptor;
}

namespace Cobbleton::Home {

// Process-wide: a carriage hint shown (true) or hidden (false).
Kestrel::Event<bool>& CarriageHintsToggled();

// The carriage's title and description in a bubble that hides by itself after `showDuration`.
class CarriageHint final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageHint>& fields);
    // Animator hashes of "OpenWindow" and "CloseWindow".
    static int ShowTrigger();
    static int HideTrigger();

    void Initialize(const Kestrel::Engine::LocalizedString& titleText,
                    const Kestrel::Engine::LocalizedString& descriptionText);
    void Show();
    void Hide();
    bool IsShown() const { return isShown; }

    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> title;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> description;
    float showDuration = 3;
    Kestrel::Engine::Ref<Kestrel::Engine::Animator> animator;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> button;
    Kestrel::Engine::Ref<Kestrel::Ui::RaycastInterceptor> raycastInterceptor;

private:
    void OnDestroy() override;
    Kestrel::Task<void> HideAfterDelay(Kestrel::CancellationToken token);

    bool isShown = false;
    // Last, so that it goes first: no delay outlives the bubble.
    Kestrel::ReloadableCancellationTokenSource cts;
};

}  // namespace Cobbleton::Home
