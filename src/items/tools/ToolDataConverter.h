#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/BaseDataState.h"
#include "app/models/ModelLink.h"
#include "items/components/ItemDataModels.h"
#include "items/records/EquipmentState.h"

namespace Cobbleton::Items {

// A tool of the new-game player data ("TOOL_..._STATE"): the model and its level.
class ToolDataState : public App::BaseDataState {
public:
    // "model" (a model id), "level".
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    App::ModelLink<ToolDataModel> model;
    int level = 0;
};

// New-game tools as saved records: {uid, the model's id, level, not worn}.
class ToolDataConverter {
public:
    ToolState Convert(const ToolDataState& state) const;
    std::vector<ToolState> Convert(const std::vector<std::shared_ptr<const ToolDataState>>& states) const;
};

}  // namespace Cobbleton::Items
