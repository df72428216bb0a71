#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scenes/Fields.h"
#include "platform/json/JsonFwd.h"
#include "world/actions/IAction.h"
#include "world/conditions/IConditionData.h"

namespace Cobbleton::Ecs::Handlers {

// Editor data of one handler of a placed object: {"id": .., "actions": [..], "conditions": [..]},
// both lists of records read by their "type" (ActionDataTypes, ConditionDataTypes), alike in
// templates, scenes and data models.
struct HandlerData {
    static void DeclareFields(Kestrel::Engine::FieldList<HandlerData>& fields);
    void ReadJson(const Kestrel::Json::Reader& reader);

    // Unique within its owner.
    std::string id;
    std::vector<std::shared_ptr<Actions::IActionData>> actions;
    std::vector<std::shared_ptr<Conditions::IConditionData>> conditions;
};

}  // namespace Cobbleton::Ecs::Handlers
