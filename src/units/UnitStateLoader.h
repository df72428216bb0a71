#pragma once

#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/models/IModelsRepository.h"
#include "core/assets/IAssetLoader.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "units/Unit.h"
#include "units/UnitDataModel.h"
#include "units/records/BaseUnitState.h"
#include "world/database/IRuntimeDatabase.h"

namespace Cobbleton::Units {

// Turns a unit's saved record into its creation data: finds the unit's data model and makes sure
// one template entity of that model exists in the runtime database (its object templates loaded
// once), then hands over to the kind's own step. The first load of a model builds the template
// entity under a creation lock, so loads of the same model started meanwhile wait for it; a
// failed or cancelled first load ends the lock with its failure, so the key is forgotten, every
// waiter fails with it and the next load tries again.
template <class TCreationData, class TState>
class UnitStateLoader {
    static_assert(std::is_base_of_v<UnitCreationData, TCreationData>);
    static_assert(std::is_base_of_v<BaseUnitState, TState>);

public:
    UnitStateLoader(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                    std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                    std::shared_ptr<App::IModelsRepository> models)
        : assetLoader_(std::move(assetLoader)), database_(std::move(database)), models_(std::move(models)) {}
    virtual ~UnitStateLoader() = default;

    // `world` and `state` must outlive the load.
    Kestrel::Task<std::shared_ptr<TCreationData>> LoadAsync(Kestrel::Ecs::World& world, const TState& state,
                                                            Kestrel::CancellationToken token) {
        const std::shared_ptr<UnitDataModel> model = models_->GetModel<UnitDataModel>(state.model);
        const std::string key = model->Id();
        if (database_->Has(key)) {
            Kestrel::Ecs::Entity existing = co_await database_->GetAsync(key, token);
            co_return co_await LoadInternalAsync(world, state, existing, token);
        }
        Kestrel::Ecs::Entity created;
        const auto lock = database_->CreateWithLock(world, key, created);
        auto built = Ecs::Database::FillUnderLock(lock, BuildTemplateAsync(world, state, *model, created, token));
        co_return co_await built;
    }

protected:
    // The kind's own step: fills the creation data from the template entity.
    virtual Kestrel::Task<std::shared_ptr<TCreationData>> LoadInternalAsync(
        Kestrel::Ecs::World& world, const TState& state, Kestrel::Ecs::Entity templateEntity,
        Kestrel::CancellationToken token) = 0;

    App::IModelsRepository& Models() const { return *models_; }

private:
    Kestrel::Task<std::shared_ptr<TCreationData>> BuildTemplateAsync(Kestrel::Ecs::World& world,
                                                                     const TState& state,
                                                                     const UnitDataModel& model,
                                                                     Kestrel::Ecs::Entity entity,
                                                                     Kestrel::CancellationToken token) {
        UnitTemplate unitTemplate;
        for (const Kestrel::Engine::AssetReference& reference : model.UnitPrefabs()) {
            std::shared_ptr<UnitProvider> variant =
                co_await assetLoader_->LoadAsync<UnitProvider>(reference.RuntimeKey(), token);
            if (!variant) {
                throw Kestrel::InvalidOperationException(
                    fmt::format("Unit model \"{}\": \"{}\" gives no object template with a UnitProvider",
                                model.Id(), reference.key));
            }
            unitTemplate.unitPrefabVariants.push_back(std::move(variant));
        }
        unitTemplate.state = model.State();
        world.GetStash<UnitTemplate>().Set(entity, std::move(unitTemplate));
        co_return co_await LoadInternalAsync(world, state, entity, token);
    }

    std::shared_ptr<Kestrel::IAssetLoader> assetLoader_;
    std::shared_ptr<Ecs::Database::IRuntimeDatabase> database_;
    std::shared_ptr<App::IModelsRepository> models_;
};

}  // namespace Cobbleton::Units
