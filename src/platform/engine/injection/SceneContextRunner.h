#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "platform/base/Event.h"
#include "platform/di/Container.h"
#include "platform/engine/scenes/Scene.h"

namespace Kestrel::Engine {

class Runtime;

// Builds the containers of the contexts of every scene the runtime loads, before the scene's
// objects wake, and tears them down once the scene has unloaded (after its objects' OnDestroy).
// For a loaded scene:
//  1. its ProjectContext (at most one) becomes a root container: installed, then started;
//  2. its SceneContext (at most one) becomes a container below that project context, or, in a
//     scene without one, below the innermost context of the first loaded scene; installed;
//  3. the innermost of the two injects the scene's components (Construct), then starts; each
//     ObjectContext in the scene is built while the scene is injected (below the container that
//     injects it) and started after it. In a scene without project or scene context, the outermost
//     object contexts are built below the innermost context of the first loaded scene.
// Teardown goes inside out: the containers of other scenes below the unloaded scene's first (newest
// first), then its scene context, then its project context. So when the boot scene goes (a reload),
// the stages' services are disposed before the boot scene's, and those before the project's.
// A context that fails (a missing installer, a binding error, a failing Initialize) is torn down
// with what was built for the scene, logged, and reported through ContextFailed; the scene still
// wakes, without those services.
class SceneContextRunner {
public:
    explicit SceneContextRunner(Runtime& runtime);
    ~SceneContextRunner();
    SceneContextRunner(const SceneContextRunner&) = delete;
    SceneContextRunner& operator=(const SceneContextRunner&) = delete;

    // The innermost container of a scene's contexts; null when it has none.
    std::shared_ptr<Di::Container> ContainerOf(const Scene& scene) const;

    Event<Scene, std::exception_ptr>& ContextFailed() { return contextFailed_; }

private:
    struct Built {
        int scene = 0;
        std::shared_ptr<Di::Container> project;
        std::shared_ptr<Di::Container> context;
        std::shared_ptr<Di::Container> Innermost() const { return context ? context : project; }
    };

    void OnBeforeSceneAwake(const Scene& scene);
    void OnSceneUnloaded(const Scene& scene);
    void BuildObjectContextsOnly(const Scene& scene);
    const Built* Find(int sceneHandle) const;
    bool IsBelow(const Built& inner, const Built& outer) const;
    static void Teardown(const Built& built);

    Runtime& runtime_;
    std::vector<Built> built_;
    Event<Scene, std::exception_ptr> contextFailed_;
    EventSubscription beforeAwake_;
    EventSubscription unloaded_;
};

}  // namespace Kestrel::Engine
