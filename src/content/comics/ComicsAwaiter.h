#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Inject.h"

namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Ecs::Actions {
class ActionsFactory;
}

namespace Cobbleton::Content {

class ShowComicsAction;
class ShowComicsActionData;
struct ComicsCompleteEvent;

// Plays one comic and waits for its end (ComicsCompleteEvent of its id). Played again on the same
// stage, the comic is found shown already and the wait ends in the next frame.
class ComicsAwaiter : public Kestrel::IDisposable {
public:
    class IFactory {
    public:
        virtual ~IFactory() = default;
        virtual std::shared_ptr<ComicsAwaiter> Create(const std::string& comicsId,
                                                      std::shared_ptr<ShowComicsAction> action) = 0;
        // Builds the action first; fails as the build fails.
        virtual Kestrel::Task<std::shared_ptr<ComicsAwaiter>> CreateAsync(
            const std::string& comicsId, const ShowComicsActionData& data,
            Kestrel::CancellationToken token) = 0;
    };

    class Factory;

    ComicsAwaiter(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<ShowComicsAction> action,
                  std::string comicsId);
    ~ComicsAwaiter() override;

    bool IsValid() const { return !comicsId.empty(); }
    const std::string& ComicsId() const { return comicsId; }

    // Ends when the comic has ended; a cancelled token abandons the wait (the comic goes on).
    virtual Kestrel::Task<> PlayComics(Kestrel::CancellationToken token);
    // Cancels a running wait and drops the subscription.
    void Dispose() override;

protected:
    // For doubles.
    ComicsAwaiter() = default;

private:
    void OnComicsComplete(std::span<const ComicsCompleteEvent> events);
    void CleanUp();

    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<ShowComicsAction> action;
    std::string comicsId;
    std::optional<Kestrel::CompletionSource<>> completeSource;
    std::shared_ptr<Kestrel::IDisposable> eventSubsription;
};

class ComicsAwaiter::Factory final : public ComicsAwaiter::IFactory {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Ecs::Actions::ActionsFactory>, std::shared_ptr<Ecs::ICobbleWorld>>;

    Factory(std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory, std::shared_ptr<Ecs::ICobbleWorld> world);

    std::shared_ptr<ComicsAwaiter> Create(const std::string& comicsId, std::shared_ptr<ShowComicsAction> action) override;
    Kestrel::Task<std::shared_ptr<ComicsAwaiter>> CreateAsync(const std::string& comicsId,
                                                              const ShowComicsActionData& data,
                                                              Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory;
    std::shared_ptr<Ecs::ICobbleWorld> world;
};

}  // namespace Cobbleton::Content
