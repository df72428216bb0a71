#pragma once

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "core/assets/IAssetLoader.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "world/ICobbleWorld.h"
#include "world/database/IRuntimeDatabase.h"

namespace Cobbleton::Stages {

// The base of the data-driven template loaders: one template entity per data model, in the
// runtime database under the model id, filled once by the kind's LoadInternalAsync and shared by
// every later load. The first load of a model takes the database's lock; loads of the model
// started meanwhile wait on it. A failed fill fails the lock: the key is forgotten and every
// waiter gets the failure (nobody is handed a half-filled entity); the next load tries again.
// The database belongs to the boot container, so a template serves every later stage.
template <class TDataModel>
class BaseTemplateLoader {
public:
    BaseTemplateLoader(std::shared_ptr<Ecs::ICobbleWorld> world,
                       std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                       std::shared_ptr<Kestrel::IAssetLoader> assetLoader)
        : cobbleWorld(std::move(world)), database(std::move(database)), assetLoader(std::move(assetLoader)) {}
    virtual ~BaseTemplateLoader() = default;

    // The template entity of the model; "model is null. Can't get template." without one.
    Kestrel::Task<Kestrel::Ecs::Entity> LoadAsync(std::shared_ptr<TDataModel> model,
                                                  Kestrel::CancellationToken token) {
        if (!model) {
            throw Kestrel::ArgumentNullException("model is null. Can't get template.");
        }
        const std::string id = model->Id();
        if (database->Has(id)) {
            auto wait = database->GetAsync(id, token);
            Kestrel::Ecs::Entity cached = co_await wait;
            co_return cached;
        }
        Kestrel::Ecs::Entity entity;
        const auto lock = database->CreateWithLock(cobbleWorld->Get(), id, entity);
        auto filled = Ecs::Database::FillUnderLock(lock, LoadInternalAsync(entity, std::move(model), id, token));
        co_await filled;
        co_return entity;
    }

protected:
    // Fills the model's template entity; `id` is the model id.
    virtual Kestrel::Task<> LoadInternalAsync(Kestrel::Ecs::Entity entity, std::shared_ptr<TDataModel> model,
                                              std::string id, Kestrel::CancellationToken token) = 0;

    Kestrel::Ecs::World& World() const { return cobbleWorld->Get(); }
    Ecs::Database::IRuntimeDatabase& Database() const { return *database; }
    Kestrel::IAssetLoader& AssetLoader() const { return *assetLoader; }

private:
    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld;
    std::shared_ptr<Ecs::Database::IRuntimeDatabase> database;
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
};

}  // namespace Cobbleton::Stages
