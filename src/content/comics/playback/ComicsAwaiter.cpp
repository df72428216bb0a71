/*
 * Lets a caller await the end of one comic, although the action that requests it returns at once.
 * PlayComics subscribes to the completion event, runs the action and suspends on a completion
 * source; OnComicsComplete finishes that source when an event carries the awaited id. The
 * subscription and the source are set up together and dropped together, either by that event or by
 * CleanUp, which cancels the wait. The factory builds the action first and wraps it in an awaiter.
 */
#include "content/comics/ComicsAwaiter.h"

#include <exception>
#include <utility>

#include "content/comics/ComicsComponent.h"
#include "content/comics/ShowComicsActionData.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "world/ICobbleWorld.h"
#include "world/actions/ActionsFactory.h"

namespace Cobbleton::Content {

ComicsAwaiter::ComicsAwaiter(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<ShowComicsAction> action,
                             std::string comicsId)
    : world(std::move(world)), action(std::move(action)), comicsId(std::move(comicsId)) {}

ComicsAwaiter::~ComicsAwaiter() { CleanUp(); }

Kestrel::Task<> ComicsAwaiter::PlayComics(Kestrel::CancellationToken token) {
    // An awaiter without an id, action or world logs an error and completes normally, so the
    // caller carries on as if the comic had ended.
    if (comicsId.empty() || !action || !world) {
        Kestrel::Engine::Debug::LogError("Попытка показать неинициализированный ComicsAwaiter");
        co_return;
    }
    // A wait still running from an earlier play is abandoned: one source at a time.
    CleanUp();
    // The local copy shares its completion state with the member, so this coroutine can go on
    // waiting for its own source after OnComicsComplete or CleanUp has emptied the member.
    Kestrel::CompletionSource<> source;
    completeSource = source;
    Kestrel::Ecs::World& ecs = world->Get();
    // Subscribed before the action runs, so a completion raised in response to it finds a
    // listener. The callback captures this, which is why the destructor has to drop the
    // subscription.
    eventSubsription = ecs.GetEvent<ComicsCompleteEvent>().Subscribe(
        [this](std::span<const ComicsCompleteEvent> events) { OnComicsComplete(events); });
    std::exception_ptr failure;
    try {
        action->DoAction(ecs, Kestrel::Ecs::Entity{});
        co_await source.Task().WithCancellation(token);
    } catch (...) {
        // Held rather than passed on at once, so that the subscription is dropped before the
        // caller sees the failure or the cancellation.
        failure = std::current_exception();
    }
    // A destroyed awaiter cancels its own source: then nothing of it is left to touch.
    if (completeSource || eventSubsription) {
        // Reached when the wait ended without the event, for example through the caller's token.
        // After a normal end OnComicsComplete has already emptied both members.
        CleanUp();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void ComicsAwaiter::Dispose() { CleanUp(); }

void ComicsAwaiter::OnComicsComplete(std::span<const ComicsCompleteEvent> events) {
    // Events come in batches and may belong to other comics. The first one with this id settles
    // the wait, and the rest of the batch is ignored.
    for (const ComicsCompleteEvent& event : events) {
        if (event.comicsId != comicsId) {
            continue;
        }
        // Forgotten before the result is set: the waiter resumes inside TrySetResult.
        auto subscription = std::exchange(eventSubsription, nullptr);
        auto source = std::exchange(completeSource, std::nullopt);
        if (subscription) {
            subscription->Dispose();
        }
        if (source) {
            source->TrySetResult();
        }
        return;
    }
}

void ComicsAwaiter::CleanUp() {
    // Both members are emptied before anything is called on them, so a waiter resumed by the
    // cancellation, or a repeated call, finds nothing left to clean up.
    auto subscription = std::exchange(eventSubsription, nullptr);
    auto source = std::exchange(completeSource, std::nullopt);
    if (subscription) {
        subscription->Dispose();
    }
    if (source) {
        source->TrySetCanceled();
    }
}

ComicsAwaiter::Factory::Factory(std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory,
                                std::shared_ptr<Ecs::ICobbleWorld> world)
    : actionsFactory(std::move(actionsFactory)), world(std::move(world)) {}

std::shared_ptr<ComicsAwaiter> ComicsAwaiter::Factory::Create(const std::string& comicsId,
                                                              std::shared_ptr<ShowComicsAction> action) {
    return std::make_shared<ComicsAwaiter>(world, std::move(action), comicsId);
}

Kestrel::Task<std::shared_ptr<ComicsAwaiter>> ComicsAwaiter::Factory::CreateAsync(const std::string& comicsId,
                                                                                  const ShowComicsActionData& data,
                                                                                  Kestrel::CancellationToken token) {
    // The id and the data arrive by reference and may be gone once the coroutine has suspended, so
    // both are copied before the wait.
    const std::string id = comicsId;
    auto copy = std::make_shared<ShowComicsActionData>(data);
    auto built = co_await actionsFactory->CreateAsync(copy, token);
    auto action = std::dynamic_pointer_cast<ShowComicsAction>(built);
    // The cast gives null both for an action of another kind and for no action at all.
    if (!action) {
        throw Kestrel::InvalidOperationException("The comics \"" + id + "\" built no show-comics action");
    }
    co_return Create(id, std::move(action));
}

}  // namespace Cobbleton::Content
