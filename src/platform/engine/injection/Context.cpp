/*
 * Builds, starts and tears down injection containers that nest along the object hierarchy.
 * Building runs from the outside in: a context creates its container, runs its installers, injects
 * its own components and then builds the contexts below with itself as parent. Starting keeps that
 * direction, while teardown takes the inner object contexts first. A context counts as built while
 * it holds a container.
 */
#include "platform/engine/injection/Context.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Scene.h"

namespace Kestrel::Engine {

Context::~Context() {
    Teardown();
}

void Context::Install(Runtime& runtime, Di::Container* parent, const Scene& scene) {
    InstallAt(runtime, parent, EngineObjectModel::ObjectPtrOf(scene));
}

void Context::InstallAt(Runtime& runtime, Di::Container* parent, Di::ObjectPtr hierarchyRoot) {
    if (container_) {
        throw InvalidOperationException(fmt::format("The context on \"{}\" is built already", Name()));
    }
    container_ = parent != nullptr ? parent->CreateSubContainer() : Di::Container::Create();
    // The object model and hierarchy root are set before the installers run, so bindings made
    // there can already depend on them.
    container_->SetObjectModel(runtime.GetObjectModel());
    container_->SetHierarchyRoot(std::move(hierarchyRoot));
    for (std::size_t i = 0; i < installers_.size(); ++i) {
        Di::Installer* installer = installers_[i].Get();
        if (installer == nullptr) {
            // The container is already stored when this throws, so the caller has to tear it down,
            // as BuildBelow does.
            throw InvalidOperationException(
                fmt::format("The context on \"{}\" misses its installer {}", Name(), i));
        }
        container_->Install(*installer);
    }
}

void Context::Start(FrameLoop& loop) {
    if (container_) {
        container_->Start(&loop);
    }
}

void Context::Teardown() {
    // Moving the container out first leaves the member empty during teardown, so a nested or
    // repeated call finds nothing to do.
    if (auto container = std::move(container_)) {
        container->Teardown();
    }
}

void ObjectContext::BuildBelow(Di::Container* parent) {
    GameObject& object = GetGameObject();
    if (IsDestroyed() || object.IsDestroyed()) {
        throw InvalidOperationException(
            fmt::format("The object context on \"{}\" cannot be built: its object is destroyed", Name()));
    }
    // Checked outside the try block on purpose of order: the same exception from InstallAt would
    // reach the catch below and tear down the container that is already working.
    if (GetContainer()) {
        throw InvalidOperationException(fmt::format("The context on \"{}\" is built already", Name()));
    }
    // Not owning: the object owns this context, which owns the container; the container goes no
    // later than the object (OnDestroy, the destructor, or the container above tearing down).
    try {
        // The empty first argument makes a pointer that refers to the object without counting as
        // an owner.
        InstallAt(OwnerRuntime(), parent, Di::ObjectPtr(Di::ObjectPtr(), static_cast<Di::IObject*>(&object)));
        std::vector<Di::ObjectPtr> components;
        std::vector<Di::ISubContext*> below;
        EngineObjectModel::CollectInjectables(object, this, components, below);
        Di::Container& container = *GetContainer();
        // This level's components are constructed before the inner contexts are built, so those
        // builds run with the outer level already injected.
        for (const auto& component : components) {
            container.Construct(*component, nullptr);
        }
        for (Di::ISubContext* context : below) {
            context->Build(container);
        }
    } catch (...) {
        // Also takes down inner contexts that were built before the failure.
        TeardownInsideOut();
        throw;
    }
    onDestroy_ = GetCancellationTokenOnDestroy(*this).Register([this] { TeardownInsideOut(); });
}

void ObjectContext::TeardownInsideOut() noexcept {
    if (!GetContainer()) {
        return;
    }
    try {
        // Collected again instead of kept from the build, so objects added or removed since then
        // are seen as they are now.
        std::vector<Di::ObjectPtr> components;
        std::vector<Di::ISubContext*> below;
        EngineObjectModel::CollectInjectables(GetGameObject(), this, components, below);
        for (Di::ISubContext* context : below) {
            if (auto* objectContext = dynamic_cast<ObjectContext*>(context)) {
                objectContext->TeardownInsideOut();
            }
        }
        Teardown();
    } catch (...) {
        // The function is noexcept, so an exception leaving it would end the program; it is logged
        // instead.
        Debug::LogException(std::current_exception());
    }
}

void ObjectContext::Start() {
    const auto& container = GetContainer();
    if (started_ || !container) {
        return;
    }
    // Set before anything starts, so a call back into Start from a starting object returns at
    // once.
    started_ = true;
    Context::Start(OwnerRuntime().Loop());
    std::vector<Di::ObjectPtr> components;
    std::vector<Di::ISubContext*> below;
    EngineObjectModel::CollectInjectables(GetGameObject(), this, components, below);
    for (Di::ISubContext* context : below) {
        context->Start();
    }
}

void RegisterContextComponents() {
    RegisterComponent<ProjectContext>("ProjectContext");
    RegisterComponent<SceneContext>("SceneContext");
    RegisterComponent<ObjectContext>("ObjectContext");
}

}  // namespace Kestrel::Engine
