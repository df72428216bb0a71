/*
 * Starts one asynchronous template load per new mirror and applies the results later, inside a
 * regular update. Process sets IsLoadingFlag and launches CreateAsync, which creates the shared
 * template or waits for it and then appends an entry to the queue. OnUpdate drains that queue,
 * calls ProcessInternal and takes the flag off again. Construct has to run before OnAwake, which
 * derives the loader's own cancellation source from the session token, and Dispose cancels that
 * source before it removes the templates.
 */
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/lifecycle/CancellationTokenIds.h"
#include "home/exploration/CarriageMirrorComponents.h"
#include "home/records/CarriageState.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/train/TrainDataModels.h"
#include "world/database/IRuntimeDatabase.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Home {

// The base of the kind-specific mirror loaders: for each new carriage mirror of its model kind it
// builds (once per model and stage, shared through the runtime database) a template and hands it,
// at the start of its next update, to ProcessInternal. A failed or cancelled template load is
// logged and the mirror loses IsLoadingFlag without kind data, so the mirror world still loads.
template <class TModel, class TTemplate, class TState>
class CarriageMirrorLoadingSystem : public Ecs::Systems::SimpleUpdateSystem<CarriageMirrorCreateFrame> {
public:
    void Construct(std::shared_ptr<Ecs::Database::IRuntimeDatabase> runtimeDatabase,
                   Kestrel::CancellationToken token) {
        database = std::move(runtimeDatabase);
        sessionToken = std::move(token);
    }
    using InjectionMethod = Kestrel::Di::Method<
        &CarriageMirrorLoadingSystem::Construct,
        Kestrel::Di::Inject<std::shared_ptr<Ecs::Database::IRuntimeDatabase>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>>;

    void OnAwake() override {
        SimpleUpdateSystem::OnAwake();
        // Linked, so the end of the session stops the loads too, while a cancel in Dispose reaches
        // only this loader.
        cancellation = Kestrel::CancellationTokenSource::CreateLinkedTokenSource(sessionToken);
    }

    void Dispose() override {
        // Comes first: a load that ends after this sees the request in CreateAsync and returns
        // without adding to the queue.
        cancellation.Cancel();
        Kestrel::Ecs::World* world = World();
        if (world != nullptr && database) {
            // The set holds only keys created by this loader, so a template it merely found in the
            // database is left alone.
            for (const std::string& id : templateIds) {
                database->Remove(*world, id);
            }
        }
        templateIds.clear();
        queue.clear();
    }

    void OnUpdate(float deltaTime) override {
        if (!queue.empty()) {
            Kestrel::Ecs::World& world = *World();
            // Loads finish in continuations between frames, never during this loop.
            for (Loaded& loaded : queue) {
                if (!world.IsAlive(loaded.mirror)) {
                    continue;
                }
                if (loaded.templateEntity && world.IsAlive(*loaded.templateEntity) &&
                    world.GetStash<TTemplate>().Has(*loaded.templateEntity)) {
                    ProcessInternal(loaded.mirror, world.GetStash<TTemplate>().Get(*loaded.templateEntity), loaded.state);
                }
                // Runs after a failed load as well, because a mirror that kept the flag would hold
                // back MirrorWorldReadySystem for good.
                world.GetStash<Stages::IsLoadingFlag>().Remove(loaded.mirror);
            }
            queue.clear();
        }
        // After the drain, so a result queued while Process runs waits for the next update.
        SimpleUpdateSystem::OnUpdate(deltaTime);
    }

protected:
    // Called when the database lacks the key, with templateEntity already created and locked under
    // it. CreateAsync stores the returned value on that entity, so an override need not do so
    // itself. An exception becomes the logged failure.
    virtual Kestrel::Task<TTemplate> LoadTemplateAsync(std::shared_ptr<TModel> model, Kestrel::Ecs::Entity templateEntity,
                                                       Kestrel::CancellationToken token) = 0;
    // data is shared by the mirrors of one model, so an override copies what its mirror has to
    // keep.
    virtual void ProcessInternal(Kestrel::Ecs::Entity mirror, const TTemplate& data, const std::shared_ptr<TState>& state) = 0;

    // Each loader of this family meets the create frames of other kinds too, and the two casts
    // pick out its own. A mirror that no loader accepts gets no IsLoadingFlag here and therefore
    // does not delay the mirror world.
    void Process(Kestrel::Ecs::Entity entity, CarriageMirrorCreateFrame& frame, float) final {
        auto model = std::dynamic_pointer_cast<TModel>(frame.model);
        auto state = std::dynamic_pointer_cast<TState>(frame.state);
        if (!model || !state) {
            return;
        }
        World()->GetStash<Stages::IsLoadingFlag>().Set(entity, {});
        CreateAsync(entity, std::move(model), std::move(state), cancellation.Token()).Forget();
    }

    Ecs::Database::IRuntimeDatabase& Database() { return *database; }

private:
    struct Loaded {
        Kestrel::Ecs::Entity mirror;
        // Empty when the load failed.
        std::optional<Kestrel::Ecs::Entity> templateEntity;
        std::shared_ptr<TState> state;
    };

    // With two carriages of one model, the first finds no key and loads under the lock, and the
    // second finds the key and waits for the same entity.
    Kestrel::Task<> CreateAsync(Kestrel::Ecs::Entity mirror, std::shared_ptr<TModel> model, std::shared_ptr<TState> state,
                                Kestrel::CancellationToken token) {
        Kestrel::Ecs::World* world = World();
        // Its own key: the home stage's loaders keep other templates under the bare model name.
        // Through the base: a kind may hide the asset's name under a constant of its own.
        const std::string key = "Mirror/" + static_cast<const Stages::CarriageDataModel&>(*model).Name();
        std::exception_ptr failure;
        std::optional<Kestrel::Ecs::Entity> templateEntity;
        try {
            if (database->Has(key)) {
                auto wait = database->GetAsync(key, token);
                templateEntity = co_await wait;
            } else {
                Kestrel::Ecs::Entity created;
                auto lock = database->CreateWithLock(*world, key, created);
                // Recorded before the load, so Dispose also removes the key of a load that failed
                // or has not finished.
                templateIds.insert(key);
                try {
                    auto load = LoadTemplateAsync(model, created, token);
                    TTemplate data = co_await load;
                    world->GetStash<TTemplate>().Set(created, std::move(data));
                } catch (...) {
                    // The lock gets the exception because other mirrors may be waiting on this
                    // key; the rethrow carries it on to this mirror's own log entry.
                    lock->Fail(std::current_exception());
                    throw;
                }
                lock->Dispose();
                templateEntity = created;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // Checked before the failure, so loads broken off by Dispose or by the session's end are
        // neither logged nor queued.
        if (cancellation.IsCancellationRequested()) {
            co_return;
        }
        if (failure) {
            std::string what = "?";
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                what = error.what();
            } catch (...) {
            }
            Kestrel::Engine::Debug::LogError(
                fmt::format("Зеркало вагона {} ({}) без данных вида: {}", state->uniqueId, state->modelId, what));
            templateEntity.reset();
        }
        queue.push_back(Loaded{mirror, templateEntity, std::move(state)});
    }

    std::shared_ptr<Ecs::Database::IRuntimeDatabase> database;
    Kestrel::CancellationToken sessionToken;
    Kestrel::CancellationTokenSource cancellation;
    std::set<std::string> templateIds;
    std::vector<Loaded> queue;
};

}  // namespace Cobbleton::Home
