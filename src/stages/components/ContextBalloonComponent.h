#pragma once

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/components/ContextHintComponents.h"

namespace Kestrel::Engine {
class Animator;
class Image;
class LocalizeStringEvent;
class Text;
}  // namespace Kestrel::Engine

namespace Cobbleton::Stages {

// The balloon over a unit that says why something next to it cannot be used yet. Scene files:
// {"type": "ContextBalloon", "fields": {"animator", "text", "localizedMessage", "icon", "caption"}}.
class ContextBalloon : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ContextBalloon>& fields);

    // A layout outside the four throws NotImplementedException ("Тип {0} не поддерживается").
    void InvalidateLayout(HintType type, bool force);
    void Show(const ShowContextHintFrame& content);
    void UpdateContent(const ShowContextHintFrame& content);
    void RenderContent(const ShowContextHintFrame& content);
    void Hide();

    HintType CurrentHintType() const { return hintType; }

    Kestrel::Engine::Ref<Kestrel::Engine::Animator> animator;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> text;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> localizedMessage;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> caption;

protected:
    void Awake() override { InvalidateLayout(HintType::Default, true); }

private:
    HintType hintType = HintType::Default;
};

// A unit's balloon view and whether it is shown.
struct ContextBalloonComponent {
    Kestrel::Engine::Ref<ContextBalloon> view;
    bool isShown = false;
};

}  // namespace Cobbleton::Stages
