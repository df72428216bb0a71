#pragma once

#include <memory>

#include "input/tapping/SceneTapping.h"
#include "platform/di/Inject.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class LocalizeStringEvent;
class RectTransform;
}  // namespace Kestrel::Engine
namespace Cobbleton::Ecs::Conditions {
class HintData;
}
namespace Cobbleton::Quest {
class IPopupMessage;
}
namespace Cobbleton::Ui {
class TimedProgressBar;
}

namespace Cobbleton::Units {

// An inhabitant's speech bubble: one localized text on an object that is shown and hidden.
class InhabitantMessagePopup final : public Kestrel::Engine::Component {
public:
    // "message".
    static void DeclareFields(Kestrel::Engine::FieldList<InhabitantMessagePopup>& fields);

    // An empty text clears the bubble.
    void SetMessage(const Kestrel::Engine::LocalizedString& text);
    void Show();
    void Hide();
    bool IsActive() const;
    bool IsEmpty() const;
    // The text last set (empty when cleared).
    const Kestrel::Engine::LocalizedString& Message() const { return text_; }

    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> message;

private:
    // The text set when the popup has no text component.
    Kestrel::Engine::LocalizedString text_;
};

// The world canvas over an inhabitant: its speech bubble and its rescue progress bar.
class InhabitantCanvas final : public Kestrel::Engine::Component {
public:
    // "messagePopup", "progressBar".
    static void DeclareFields(Kestrel::Engine::FieldList<InhabitantCanvas>& fields);

    void SetMessage(const Kestrel::Engine::LocalizedString& text);
    void ShowMessagePopup();
    void HideMessagePopup();
    bool IsMessagePopupActive() const;
    bool HasMessage() const;
    // The bubble's text; empty without a bubble.
    const Kestrel::Engine::LocalizedString& Message() const;
    // Shown while it fills, hidden once full.
    void StartProgressBarFilling(float duration);
    void SetProgressBarActive(bool active);
    Kestrel::Engine::RectTransform* Rectangle() const;

    Kestrel::Engine::Ref<InhabitantMessagePopup> messagePopup;
    Kestrel::Engine::Ref<Ui::TimedProgressBar> progressBar;
};

// The tap handler on an inhabitant: shows the hint of its first unmet condition as a floating text.
class InhabitantHint final : public Kestrel::Engine::Component, public Kestrel::Input::IInputTapHandler {
public:
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::IPopupMessage>>;
    void Construct(std::shared_ptr<Quest::IPopupMessage> popupMessage);
    // None once every condition is met.
    void SetHint(const std::shared_ptr<const Ecs::Conditions::HintData>& hint) { hint_ = hint; }
    const std::shared_ptr<const Ecs::Conditions::HintData>& Hint() const { return hint_; }
    void OnTap(Kestrel::Engine::Vector3 point) override;

private:
    std::shared_ptr<Quest::IPopupMessage> popupMessage_;
    std::shared_ptr<const Ecs::Conditions::HintData> hint_;
};

}  // namespace Cobbleton::Units
