/*
 * Carries a show-me from editor data to a running hint. ShowMeActionData is read from JSON and
 * builds a ShowMeAction, which puts a ShowMeRequest on a new entity; ShowMeRequestSystem later
 * takes that request and starts RunShowMe. The system's token source links successive shows, since
 * reloading it cancels the one before.
 */
#include "world/actions/ShowMe.h"

#include "platform/json/Reader.h"
#include "quests/hints/IHintService.h"
#include "ui/lockers/Lockers.h"
#include "world/actions/ActionDataTypes.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Ecs::Actions {

namespace {

// The show itself. It holds what it uses, so it may outlive the system that started it (the
// system's token source cancels it then).
Kestrel::Task<void> RunShowMe(std::shared_ptr<Quest::IHintService> hintService,
                              std::shared_ptr<Kestrel::IInputLocker> joystickLocker,
                              std::vector<Quest::ShowMeTarget> targets, Kestrel::CancellationToken token) {
    // A null locker means that no lock is wanted or available; hold then stays null and both
    // releases below are skipped.
    std::shared_ptr<Kestrel::IDisposable> hold = joystickLocker ? joystickLocker->LockInput() : nullptr;
    try {
        auto show = hintService->Show(std::move(targets), token);
        co_await show;
    } catch (...) {
        // Cancellation that surfaces as an exception passes through here too, so the lock is
        // released before the exception goes on.
        if (hold) {
            hold->Dispose();
        }
        throw;
    }
    if (hold) {
        hold->Dispose();
    }
}

}  // namespace

Kestrel::Task<std::shared_ptr<IAction>> ShowMeActionData::CreateAsync(
    std::shared_ptr<Kestrel::Di::Instantiator>, std::shared_ptr<Kestrel::IAssetLoader>,
    Kestrel::CancellationToken) const {
    // Nothing has to be loaded, so the task is already finished. The targets are copied, which
    // leaves this record able to build further actions.
    return Kestrel::Task<std::shared_ptr<IAction>>::FromResult(
        std::make_shared<ShowMeAction>(showMeObjects, lockInputDuringShowMe));
}

void ShowMeActionData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("showMeObjects", showMeObjects);
    reader("lockInputDuringShowMe", lockInputDuringShowMe);
}

ShowMeAction::ShowMeAction(std::vector<Quest::ShowMeTarget> targets, bool lockInput)
    : showMeObjects(std::move(targets)), lockInputDuringShowMe(lockInput) {}

void ShowMeAction::DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) {
    Kestrel::Ecs::Entity request = world.CreateEntity();
    // Ties the request to the acting entity, so a request not yet served goes away with it.
    Extensions::DestroyWith(request, entity);
    world.GetStash<ShowMeRequest>().Set(request, ShowMeRequest{showMeObjects, lockInputDuringShowMe});
}

ShowMeRequestSystem::ShowMeRequestSystem(std::shared_ptr<Quest::IHintService> hints,
                                         std::shared_ptr<Locker::JoystickLocker> locker,
                                         Kestrel::CancellationToken token)
    : hintService(std::move(hints)), joystickLocker(std::move(locker)), stageToken(std::move(token)) {}

void ShowMeRequestSystem::Process(Kestrel::Ecs::Entity entity, ShowMeRequest& request, float) {
    // Must come before Token() is read below: the reload ends the previous show and provides the
    // token for the new one. With two requests in one pass, the second cancels the show that the
    // first has just started.
    tokenSource.CancelAndReload(stageToken);
    std::shared_ptr<Kestrel::IInputLocker> locker;
    if (request.lockInputDuringShowMe) {
        locker = joystickLocker;
    }
    // The show gets its own copy of the targets, because the request is marked for removal while
    // the show may still be running.
    RunShowMe(hintService, std::move(locker), request.showMeObjects, tokenSource.Token()).Forget();
    Extensions::MarkToRemove(entity);
}

void RegisterActionDataTypes() {
    ActionDataTypes::Register<ShowMeActionData>("ShowMeActionData");
}

}  // namespace Cobbleton::Ecs::Actions
