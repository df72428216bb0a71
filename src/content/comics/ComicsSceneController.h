#pragma once

#include <memory>
#include <optional>
#include <string>

#include "content/comics/ComicsData.h"
#include "platform/base/Event.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Scene.h"

namespace Kestrel::Di {
class Instantiator;
}

namespace Kestrel::Engine {
class AsyncOperation;
}

namespace Cobbleton::Content {

class ComicsRig;
class ComicsSceneDataHolder;
// The music player, ambience and analytics the controller drives (content/comics/playback/
// ComicsSceneServices.h); kept out of this header, which the error flow includes.
struct ComicsSceneServices;

// The comics' own additive scene "Comics" and the one comic content shown in its rig. A single
// service of the application: the stages' comics systems drive it, the connection-error handler
// unloads it.
class ComicsSceneController {
public:
    static constexpr const char* SceneName = "Comics";
    static constexpr const char* LayerName = "Comics";
    static constexpr const char* CameraTag = "ComicsCamera";

    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::Di::Instantiator>>;

    // Without `services` they are resolved through the instantiator when first needed (any of
    // them may be unbound).
    explicit ComicsSceneController(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                                   std::shared_ptr<ComicsSceneServices> services = nullptr);
    virtual ~ComicsSceneController();
    ComicsSceneController(const ComicsSceneController&) = delete;
    ComicsSceneController& operator=(const ComicsSceneController&) = delete;

    // Starts the additive load of "Comics" unless one is pending, and returns it. A scene without a
    // ComicsRig at a root fails the load's completion (logged); comics then never show.
    virtual std::shared_ptr<Kestrel::Engine::AsyncOperation> LoadScene();
    // Unloads the comics scene when one is loaded; nothing otherwise.
    virtual void UnloadScene();
    virtual bool IsSceneLoaded() const;
    // False (with `task` the pending one) while the last started comic is still loading. Another
    // comic's content is ended first, as its dismissal would end it.
    virtual bool TryPlayComics(const std::string& comicsId, const ComicsData& data, Kestrel::Task<std::string>& task);
    // Ends the content of `comicsId`, if it is the one shown: music popped (with `token`),
    // ambience back, the content destroyed, the rig off, "Comics Finish" sent.
    virtual void DismissComics(const std::string& comicsId, bool isSkipped, Kestrel::CancellationToken token = {});
    virtual void TrackStep(const std::string& comicsId, int step);
    // Whether the content of `comicsId` is the one shown.
    virtual bool IsShowing(const std::string& comicsId) const;

    // What the player's run reports: a comic put on screen (its id), a comic's content ended (id,
    // skipped), the gameplay paused for comics or resumed.
    Kestrel::Event<const std::string&>& OnShown() { return shown; }
    Kestrel::Event<const std::string&, bool>& OnDismissed() { return dismissed; }
    Kestrel::Event<bool>& OnGameplayPaused() { return gameplayPaused; }
    // Told by the comics system; raises OnGameplayPaused on a change.
    void SetGameplayPaused(bool paused);
    bool IsGameplayPaused() const { return isGameplayPaused; }

    // The content shown now, or null.
    ComicsSceneDataHolder* CurrentContent() const;
    ComicsRig* Rig();

protected:
    // For doubles.
    ComicsSceneController() = default;

private:
    void OnSceneLoaded(Kestrel::Engine::AsyncOperation& operation);
    ComicsRig* LookupComicsRig();
    Kestrel::Task<std::string> PlayOnLoad(ComicsData data, std::string comicsId);
    void EndContent(bool isSkipped, Kestrel::CancellationToken token);
    ComicsSceneServices& Services();

    std::shared_ptr<Kestrel::Di::Instantiator> instantiator;
    std::shared_ptr<ComicsSceneServices> services;
    Kestrel::Engine::Scene scene;
    std::shared_ptr<Kestrel::Engine::AsyncOperation> loadOperation;
    Kestrel::Engine::Ref<ComicsSceneDataHolder> current;
    Kestrel::Engine::Ref<ComicsRig> rig;
    std::optional<Kestrel::Task<std::string>> lastTask;
    int comicsLayer = -1;
    bool isGameplayPaused = false;
    Kestrel::Event<const std::string&> shown;
    Kestrel::Event<const std::string&, bool> dismissed;
    Kestrel::Event<bool> gameplayPaused;
    // The controller may go before a load it started has finished.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Cobbleton::Content
