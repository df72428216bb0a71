#pragma once

#include <memory>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

class FrameLoop;
class Runtime;
class Scene;

// A scene component that holds a dependency-injection container made from the installers it
// lists (references to installer components of the same file, run in list order). The
// SceneContextRunner builds it before any object of its scene wakes and tears it down when the
// scene has unloaded: a context lives as long as its scene.
class Context : public Component {
public:
    static void DeclareFields(FieldList<Context>& fields) { fields.Add("installers", &Context::installers_); }

    // Null until built, and again after teardown.
    const std::shared_ptr<Di::Container>& GetContainer() const { return container_; }
    const std::vector<Ref<Di::Installer>>& Installers() const { return installers_; }
    void SetInstallers(std::vector<Ref<Di::Installer>> installers) { installers_ = std::move(installers); }

    // Makes the container (below `parent`, a root when null) looking at `scene`, and runs the
    // installers. A missing installer throws InvalidOperationException.
    void Install(Runtime& runtime, Di::Container* parent, const Scene& scene);
    void Start(FrameLoop& loop);
    void Teardown();

protected:
    Context() { DropAllMessages(); }
    ~Context() override;

    // Install with the container's hierarchy lookups looking under `hierarchyRoot`.
    void InstallAt(Runtime& runtime, Di::Container* parent, Di::ObjectPtr hierarchyRoot);

private:
    std::vector<Ref<Di::Installer>> installers_;
    std::shared_ptr<Di::Container> container_;
};

// The application's container: a root, one per boot scene, rebuilt with it on every reload.
// Its installers may be published into by the scene context below it.
class ProjectContext final : public Context {
public:
    static void DeclareFields(FieldList<ProjectContext>& fields) { fields.Include<Context>(); }
};

// A scene's container: below its scene's project context when there is one, else below the
// contexts of the first loaded scene (the boot scene, under which the others load additively).
class SceneContext final : public Context {
public:
    static void DeclareFields(FieldList<SceneContext>& fields) { fields.Include<Context>(); }
};

// A container for one object and everything below it (a tile, a stand-alone construction site),
// below the container that injects the object: its scene's, the nearest object context above it,
// or the one instantiating its template. That container builds it (installs it and lets it inject
// the object's tree) in place of injecting the tree itself, so it exists before the object wakes,
// and starts it once it has started itself. The container is torn down when the object's
// destruction starts (with its destroy token: before the tree's OnDisable and OnDestroy, whether
// or not it ever woke), the containers of object contexts below it first; and with the container
// above it. Lookups in the scene hierarchy (FromComponentInHierarchy) look under its object only.
class ObjectContext final : public Context, public Di::ISubContext {
public:
    static void DeclareFields(FieldList<ObjectContext>& fields) { fields.Include<Context>(); }

    // Builds the container below `parent` (a root when null) and injects the object's tree:
    // everything but the objects below with contexts of their own, which are built below this one.
    // A second call, or one on a destroyed object, throws InvalidOperationException.
    void Build(Di::Container& parent) override { BuildBelow(&parent); }
    void BuildBelow(Di::Container* parent);
    // Runs the container's lifecycle (Initialize), then that of the object contexts built below it.
    // Once; nothing before Build.
    void Start() override;

private:
    // The object contexts below this one first, then this one.
    void TeardownInsideOut() noexcept;

    bool started_ = false;
    CancellationTokenRegistration onDestroy_;
};

// Registers "ProjectContext", "SceneContext" and "ObjectContext" for scene files.
void RegisterContextComponents();

}  // namespace Kestrel::Engine
