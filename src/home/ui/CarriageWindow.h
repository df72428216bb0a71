#pragma once

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Ref.h"
#include "ui/BaseWindow.h"

namespace Cobbleton::Home {

// The window of one carriage (least form: the carriage it shows).
class CarriageWindow : public Kestrel::Ui::BaseWindow {
public:
    Kestrel::Ecs::Entity CarriageEntity() const { return carriageEntity; }
    void SetCarriageEntity(Kestrel::Ecs::Entity entity) { carriageEntity = entity; }

private:
    Kestrel::Ecs::Entity carriageEntity;
};

// Gives systems the open carriage window (with WindowOpenedFlag while it is open).
struct CarriageWindowComponent {
    Kestrel::Engine::Ref<CarriageWindow> Window;
};

}  // namespace Cobbleton::Home
