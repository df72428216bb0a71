/*
 * Reads new-game tools from JSON and turns them into saved records, the list overload calling the
 * single one for each state.
 */
#include "items/tools/ToolDataConverter.h"

#include "platform/json/Reader.h"

namespace Cobbleton::Items {

void ToolDataState::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseDataState::ReadJson(reader);
    reader("model", model);
    reader("level", level);
}

ToolState ToolDataConverter::Convert(const ToolDataState& state) const {
    ToolState saved;
    saved.id = state.uid;
    saved.model = state.model.Id();
    saved.level = state.level;
    saved.worn = false;
    return saved;
}

std::vector<ToolState> ToolDataConverter::Convert(const std::vector<std::shared_ptr<const ToolDataState>>& states) const {
    std::vector<ToolState> converted;
    converted.reserve(states.size());
    for (const auto& state : states) {
        // Null entries are dropped, so three states with one null give two records and result
        // positions may differ from the input's.
        if (state) {
            converted.push_back(Convert(*state));
        }
    }
    return converted;
}

}  // namespace Cobbleton::Items
