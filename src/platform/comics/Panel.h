#pragma once

#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Comics {

// One panel of a comic (a component on the panel's object): the place its camera shows.
// Scene fields: "homePosition".
class Panel : public Engine::Component {
public:
    Panel() { DropAllMessages(); }

    static void DeclareFields(Engine::FieldList<Panel>& fields) { fields.Add("homePosition", &Panel::home_); }

    Engine::Vector3 HomePosition() const { return home_; }
    void SetHomePosition(Engine::Vector3 position) { home_ = position; }

private:
    Engine::Vector3 home_;
};

}  // namespace Kestrel::Comics
