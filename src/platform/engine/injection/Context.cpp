#include "platform/engine/injection/Context.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Scene.h"

namespace Kestrel::Engine {

Context::~Context() {
    Teardown();
}

void Context::Install(Runtime& runtime, Di::Container* parent, const Scene& scene) {
    if (container_) {
        throw InvalidOperationException(fmt::format("The context on \"{}\" is built already", Name()));
    }
    container_ = parent != nullptr ? parent->CreateSubContainer() : Di::Container::Create();
    container_->SetObjectModel(runtime.GetObjectModel());
    container_->SetHierarchyRoot(EngineObjectModel::ObjectPtrOf(scene));
    for (std::size_t i = 0; i < installers_.size(); ++i) {
        Di::Installer* installer = installers_[i].Get();
        if (installer == nullptr) {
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
    if (auto container = std::move(container_)) {
        container->Teardown();
    }
}

void RegisterContextComponents() {
    RegisterComponent<ProjectContext>("ProjectContext");
    RegisterComponent<SceneContext>("SceneContext");
}

}  // namespace Kestrel::Engine
