/*
 * Binds the starter of the haptics library as a single instance, and copies a scene's haptic
 * presets into another container so that systems resolved there can use them.
 */
#include "fx/haptic/HapticInstaller.h"

#include <memory>
#include <vector>

#include "fx/haptic/HapticFeedback.h"
#include "platform/di/Container.h"
#include "platform/di/IObjectModel.h"
#include "platform/feedback/Haptics.h"

namespace Cobbleton::Fx {

void HapticInitializer::Initialize() {
    Kestrel::Feedback::Haptics::Initialize();
}

void HapticInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Bind<IHapticInitializer>().To<HapticInitializer>().AsSingle();
}

void HapticInstaller::BindSceneSettings(Kestrel::Di::Container& scene, Kestrel::Di::Container& into) {
    // A scene container without a hierarchy has nothing to search, so `into` stays unchanged.
    if (!scene.HierarchyRoot()) {
        return;
    }
    std::vector<Kestrel::Di::ObjectPtr> components;
    scene.ObjectModel().GetComponentsInHierarchy(scene.HierarchyRoot(), components);
    for (const auto& component : components) {
        // The first match ends the search; binding a second HapticSettings would leave two
        // candidates for one dependency.
        if (auto settings = std::dynamic_pointer_cast<HapticSettings>(component)) {
            into.BindInstance(std::move(settings));
            return;
        }
    }
}

}  // namespace Cobbleton::Fx
