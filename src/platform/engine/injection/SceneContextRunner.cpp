/*
 * Ties dependency-injection containers to the scenes that define them by listening to two scene
 * manager events. Before a scene wakes, its contexts are found, installed, used to inject the
 * scene and started, and the containers are recorded in built_ under the scene's handle. Later
 * scenes look up the first loaded scene's record to find their parent container. On unload, the
 * scene's record and those of scenes built below it are removed and torn down. A scene with object
 * contexts alone leaves no record.
 */
#include "platform/engine/injection/SceneContextRunner.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/injection/Context.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"

namespace Kestrel::Engine {

namespace {

template <class T>
std::vector<T*> FindInScene(const Scene& scene) {
    std::vector<T*> found;
    for (GameObject* root : scene.GetRootGameObjects()) {
        for (T* context : root->GetComponentsInChildren<T>(true)) {
            found.push_back(context);
        }
    }
    return found;
}

// Two or more are refused because a scene's record has room for one container of each kind; none
// gives null.
template <class T>
T* One(const std::vector<T*>& contexts, const Scene& scene, const char* kind) {
    if (contexts.size() > 1) {
        throw InvalidOperationException(fmt::format("Scene \"{}\" has {} {} components; one is allowed",
                                                    scene.Name(), contexts.size(), kind));
    }
    return contexts.empty() ? nullptr : contexts.front();
}

// The object contexts of a scene that no other object context encloses.
std::vector<Di::ISubContext*> OuterObjectContexts(const Scene& scene) {
    // The walk fills both lists; the plain components are dropped because only the contexts are
    // wanted here.
    std::vector<Di::ObjectPtr> components;
    std::vector<Di::ISubContext*> contexts;
    for (GameObject* root : scene.GetRootGameObjects()) {
        EngineObjectModel::CollectInjectables(*root, nullptr, components, contexts);
    }
    return contexts;
}

}  // namespace

SceneContextRunner::SceneContextRunner(Runtime& runtime) : runtime_(runtime) {
    auto& scenes = runtime_.GetSceneManager();
    beforeAwake_ = scenes.BeforeSceneAwake().Add([this](Scene scene) { OnBeforeSceneAwake(scene); });
    unloaded_ = scenes.SceneUnloaded().Add([this](Scene scene) { OnSceneUnloaded(scene); });
}

// Unsubscribes first, so that no scene event reaches the runner during teardown, then goes through
// built_ backwards because later containers may hang below earlier ones. The runtime must still
// exist at this point.
SceneContextRunner::~SceneContextRunner() {
    auto& scenes = runtime_.GetSceneManager();
    scenes.BeforeSceneAwake().Remove(beforeAwake_);
    scenes.SceneUnloaded().Remove(unloaded_);
    for (auto it = built_.rbegin(); it != built_.rend(); ++it) {
        Teardown(*it);
    }
}

std::shared_ptr<Di::Container> SceneContextRunner::ContainerOf(const Scene& scene) const {
    const Built* built = Find(scene.Handle());
    return built != nullptr ? built->Innermost() : nullptr;
}

// The pointer leads into built_, so it is good only until a record is added or erased.
const SceneContextRunner::Built* SceneContextRunner::Find(int sceneHandle) const {
    auto it =
        std::find_if(built_.begin(), built_.end(), [&](const Built& b) { return b.scene == sceneHandle; });
    return it != built_.end() ? &*it : nullptr;
}

void SceneContextRunner::OnBeforeSceneAwake(const Scene& scene) {
    ProjectContext* project = nullptr;
    SceneContext* context = nullptr;
    try {
        project = One(FindInScene<ProjectContext>(scene), scene, "ProjectContext");
        context = One(FindInScene<SceneContext>(scene), scene, "SceneContext");
        if (project == nullptr && context == nullptr) {
            BuildObjectContextsOnly(scene);
            return;
        }
        Di::Container* parent = nullptr;
        if (project != nullptr) {
            project->Install(runtime_, nullptr, scene);
            // With a scene context present the injection is left to it; otherwise the scene would
            // be injected twice.
            if (context == nullptr) {
                project->GetContainer()->Inject(EngineObjectModel::ObjectPtrOf(scene));
            }
            project->Start(runtime_.Loop());
            parent = project->GetContainer().get();
        } else if (const Built* first = Find(runtime_.GetSceneManager().GetSceneAt(0).Handle());
                   first != nullptr) {
            // When the scene being built is itself the first one, it has no record yet, so its
            // context becomes a root.
            parent = first->Innermost().get();
        }
        if (context != nullptr) {
            context->Install(runtime_, parent, scene);
            context->GetContainer()->Inject(EngineObjectModel::ObjectPtrOf(scene));
            context->Start(runtime_.Loop());
        }
        // Built while the scene was injected; they start once the containers above them have.
        for (Di::ISubContext* objectContext : OuterObjectContexts(scene)) {
            objectContext->Start();
        }
        // Recorded last, so a failure above leaves nothing for ContainerOf or OnSceneUnloaded to
        // find.
        built_.push_back(Built{scene.Handle(), project != nullptr ? project->GetContainer() : nullptr,
                               context != nullptr ? context->GetContainer() : nullptr});
    } catch (...) {
        const auto error = std::current_exception();
        if (context != nullptr) {
            context->Teardown();
        }
        if (project != nullptr) {
            project->Teardown();
        }
        Debug::LogException(error);
        contextFailed_.Raise(scene, error);
    }
}

void SceneContextRunner::BuildObjectContextsOnly(const Scene& scene) {
    const std::vector<Di::ISubContext*> contexts = OuterObjectContexts(scene);
    if (contexts.empty()) {
        return;
    }
    Di::Container* parent = nullptr;
    if (const Built* first = Find(runtime_.GetSceneManager().GetSceneAt(0).Handle()); first != nullptr) {
        parent = first->Innermost().get();
    }
    // Counts finished builds so that the handler also reaches the context whose Build threw: if
    // the second of three fails, built is 1 and indexes 0 and 1 are torn down. If a Start fails,
    // all of them are.
    std::size_t built = 0;
    try {
        for (Di::ISubContext* context : contexts) {
            if (parent != nullptr) {
                context->Build(*parent);
            } else if (auto* objectContext = dynamic_cast<ObjectContext*>(context)) {
                // Build takes a reference and cannot express a missing parent, so a root has to go
                // through BuildBelow.
                objectContext->BuildBelow(nullptr);
            }
            ++built;
        }
        for (Di::ISubContext* context : contexts) {
            context->Start();
        }
    } catch (...) {
        const auto error = std::current_exception();
        for (std::size_t i = 0; i < contexts.size() && i <= built; ++i) {
            if (auto* objectContext = dynamic_cast<ObjectContext*>(contexts[i])) {
                objectContext->Teardown();
            }
        }
        Debug::LogException(error);
        contextFailed_.Raise(scene, error);
    }
}

void SceneContextRunner::OnSceneUnloaded(const Scene& scene) {
    auto it =
        std::find_if(built_.begin(), built_.end(), [&](const Built& b) { return b.scene == scene.Handle(); });
    if (it == built_.end()) {
        return;
    }
    // Moved out and erased before any teardown, so code running during it no longer finds this
    // scene's container, while the local record keeps the containers alive for IsBelow.
    const Built outer = std::move(*it);
    built_.erase(it);
    // Counting down visits the newest first, and erasing at an index leaves the lower ones in
    // place.
    for (auto inner = built_.size(); inner-- > 0;) {
        if (IsBelow(built_[inner], outer)) {
            const Built below = std::move(built_[inner]);
            built_.erase(built_.begin() + static_cast<std::ptrdiff_t>(inner));
            Teardown(below);
        }
    }
    Teardown(outer);
}

// Follows Parent links starting above the inner container, so indirect descendants count too. A
// container that `outer` lacks is null and never matches, since the loop ends at null.
bool SceneContextRunner::IsBelow(const Built& inner, const Built& outer) const {
    const auto container = inner.Innermost();
    for (const Di::Container* c = container ? container->Parent() : nullptr; c != nullptr; c = c->Parent()) {
        if (c == outer.context.get() || c == outer.project.get()) {
            return true;
        }
    }
    return false;
}

void SceneContextRunner::Teardown(const Built& built) {
    if (built.context) {
        built.context->Teardown();
    }
    if (built.project) {
        built.project->Teardown();
    }
}

}  // namespace Kestrel::Engine
