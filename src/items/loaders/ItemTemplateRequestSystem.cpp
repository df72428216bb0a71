/*
 * Carries template requests from code outside the systems to the loader and brings the answer
 * back. RequestItemTemplate publishes an event for the next frame holding the model and a
 * completion source, and returns that source's task. OnUpdate starts one Serve coroutine per
 * event, and Serve completes the source with the entity or the exception.
 */
#include "items/loaders/ItemTemplateRequestSystem.h"

#include <exception>
#include <utility>

#include "items/loaders/ItemTemplateLoader.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Items {

namespace {

// Owns copies of the model and the source, because the load can outlast the event they came from.
Kestrel::Task<> Serve(std::shared_ptr<ItemTemplateLoader> loader, std::shared_ptr<const ItemDataModel> model,
                      Kestrel::CompletionSource<Kestrel::Ecs::Entity> promise, Kestrel::CancellationToken token) {
    std::exception_ptr failure;
    Kestrel::Ecs::Entity entity;
    try {
        auto load = loader->LoadAsync(std::move(model), token);
        entity = co_await load;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        promise.TrySetException(failure);
        // Thrown again after the requester has been told, so this forgotten task also ends as
        // failed instead of looking successful.
        std::rethrow_exception(failure);
    }
    promise.TrySetResult(entity);
}

}  // namespace

Kestrel::Task<Kestrel::Ecs::Entity> RequestItemTemplate(Kestrel::Ecs::World& world,
                                                        std::shared_ptr<const ItemDataModel> model) {
    Kestrel::CompletionSource<Kestrel::Ecs::Entity> promise;
    // The task has to be taken before the source is moved into the event on the next line.
    Kestrel::Task<Kestrel::Ecs::Entity> answer = promise.Task();
    world.GetEvent<ItemTemplateRequestEvent>().NextFrame(ItemTemplateRequestEvent{std::move(model), std::move(promise)});
    return answer;
}

ItemTemplateRequestSystem::ItemTemplateRequestSystem(std::shared_ptr<ItemTemplateLoader> loader,
                                                     Kestrel::CancellationToken sessionToken)
    : loader(std::move(loader)), sessionToken(std::move(sessionToken)) {}

void ItemTemplateRequestSystem::OnUpdate(float) {
    for (const ItemTemplateRequestEvent& request : World()->GetEvent<ItemTemplateRequestEvent>()) {
        // Not awaited, so a slow load holds up neither the frame nor the requests behind it.
        Serve(loader, request.model, request.itemPromise, sessionToken).Forget();
    }
}

}  // namespace Cobbleton::Items
