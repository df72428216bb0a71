#pragma once

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class GameObject;
}

namespace Cobbleton::Ui {

// The zoom button's picture: `zoomIn` while zoomed in, `zoomOut` otherwise. Its "ChangeState" is
// bound to the button's click next to the HUD's zoom toggle.
class ZoomButtonView final : public Kestrel::Engine::Component {
public:
    // "zoomIn", "zoomOut", "isZoomedIn"; the method "ChangeState".
    static void DeclareFields(Kestrel::Engine::FieldList<ZoomButtonView>& fields);

    void ChangeState();
    bool IsZoomedIn() const { return isZoomedIn; }

    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> zoomIn;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> zoomOut;
    bool isZoomedIn = false;

private:
    void Start() override { Refresh(); }
    void Refresh();
};

}  // namespace Cobbleton::Ui
