#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "items/records/EquipmentState.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Items {

// What a tool's or an equipment item's factory needs: its template entity and saved values.
struct ToolCreationData {
    Kestrel::Ecs::Entity template_;
    std::string id;
    int level = 0;
    bool worn = false;
};

struct EquipmentCreationData {
    Kestrel::Ecs::Entity template_;
    std::string id;
    int level = 0;
    bool worn = false;
    bool isNew = false;
    bool isNewInWorkshop = false;
};

namespace Detail {
[[noreturn]] inline void ThrowNotBuiltYet(std::string_view kind) {
    throw Kestrel::NotImplementedException(
        fmt::format("{}: the player's items cannot be restored yet", kind));
}
}  // namespace Detail

// Loads the template entities of saved tools. This least form knows no tool: an empty list loads
// as empty, any tool fails naming the kind, so a save with tools is never silently emptied.
class ToolStateLoader {
public:
    virtual ~ToolStateLoader() = default;
    virtual Kestrel::Task<std::vector<ToolCreationData>> LoadAsync(std::vector<ToolState> states,
                                                                   Kestrel::CancellationToken token) {
        (void)token;
        if (!states.empty()) {
            Detail::ThrowNotBuiltYet("ToolState");
        }
        return Kestrel::Task<std::vector<ToolCreationData>>::FromResult(std::vector<ToolCreationData>{});
    }
};

// Create an owned item's entity. The least forms create none.
class ToolFactory {
public:
    virtual ~ToolFactory() = default;
    virtual Kestrel::Ecs::Entity Create(Kestrel::Ecs::World& world, const ToolCreationData& data) {
        (void)world;
        (void)data;
        Detail::ThrowNotBuiltYet("ToolCreationData");
    }
};

}  // namespace Cobbleton::Items
