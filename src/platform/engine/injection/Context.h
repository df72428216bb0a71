#pragma once

#include <memory>
#include <vector>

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

// Registers "ProjectContext" and "SceneContext" for scene files.
void RegisterContextComponents();

}  // namespace Kestrel::Engine
