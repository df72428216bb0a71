#pragma once

#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"

namespace Kestrel::Ui {

// An invisible area that catches clicks: it draws nothing, yet pointer raycasts hit its rectangle.
class RaycastInterceptor final : public Engine::Graphic, public Engine::IPointerClickHandler {
public:
    static void DeclareFields(Engine::FieldList<RaycastInterceptor>& fields) {
        fields.Include<Engine::Graphic>().Add("OnClick", &RaycastInterceptor::onClick);
    }

    void SetVerticesDirty() override {}
    void SetMaterialDirty() override {}

    void OnPointerClick(Engine::PointerEventData& eventData) override {
        (void)eventData;
        if (RaycastTarget()) {
            onClick.Invoke();
        }
    }

    Engine::EngineEvent<>& OnClick() { return onClick; }

private:
    Engine::EngineEvent<> onClick;
};

}  // namespace Kestrel::Ui
