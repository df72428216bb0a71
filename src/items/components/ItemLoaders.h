#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "items/records/EquipmentState.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/World.h"

namespace Cobbleton::App {
class IModelsRepository;
}

namespace Cobbleton::Items {

class ItemTemplateLoader;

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

// Loads the template entities of saved tools, in order: each model from the models repository,
// its template entity from the item template loader. A loaded tool's id is its model's id, whatever
// the saved id. An unknown model fails the load. Made without its services (the least form) it
// loads an empty list and fails on any tool, naming the kind.
class ToolStateLoader {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::InjectionConstructor, std::shared_ptr<App::IModelsRepository>,
                                             std::shared_ptr<ItemTemplateLoader>>;
    ToolStateLoader() = default;
    ToolStateLoader(Kestrel::Di::InjectionConstructor, std::shared_ptr<App::IModelsRepository> models,
                    std::shared_ptr<ItemTemplateLoader> templateLoader);
    virtual ~ToolStateLoader() = default;
    virtual Kestrel::Task<std::vector<ToolCreationData>> LoadAsync(std::vector<ToolState> states,
                                                                   Kestrel::CancellationToken token);

private:
    std::shared_ptr<App::IModelsRepository> models;
    std::shared_ptr<ItemTemplateLoader> templateLoader;
};

// Creates an owned tool's entity from its template entity (ToolTemplate and WearableTemplate) at
// the given level: ToolStateComponent, ToolComponent and WearableComponent. `worn` is the player
// factory's business.
class ToolFactory {
public:
    using Dependencies = Kestrel::Di::Inject<>;
    virtual ~ToolFactory() = default;
    virtual Kestrel::Ecs::Entity Create(Kestrel::Ecs::World& world, const ToolCreationData& data);
};

}  // namespace Cobbleton::Items
