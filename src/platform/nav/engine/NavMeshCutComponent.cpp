/*
 * Ties a hole in the walkable mesh to the enabled state and the transform of a component. The
 * first enable that finds a path finder makes the cut there; later ones bring its pose up to date
 * and switch it on again, and disabling only switches it off. While live, the component stands in
 * the path finder's list, through which the finder's frame step calls SyncPose before it updates
 * the mesh.
 */
#include "platform/nav/engine/NavMeshCutComponent.h"

#include <algorithm>
#include <functional>

#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/nav/engine/NavConversions.h"
#include "platform/nav/engine/PathFinderComponent.h"

namespace Kestrel::Nav {

// Only the enable and disable callbacks are needed; the path finder drives the rest.
NavMeshCutComponent::NavMeshCutComponent() {
    DropAllMessages();
}

// The path finder's list holds plain pointers, so the entry must go before this object does.
NavMeshCutComponent::~NavMeshCutComponent() {
    if (auto* finder = finder_.Get(); finder != nullptr && registered_) {
        std::erase(finder->cuts_, this);
    }
}

void NavMeshCutComponent::DeclareFields(Engine::FieldList<NavMeshCutComponent>& fields) {
    using Reader = std::function<void(NavMeshCutComponent&, const Engine::FieldValue&)>;
    using Copier =
        std::function<void(const NavMeshCutComponent&, NavMeshCutComponent&, const Engine::CopyMap&)>;
    // Copies the loaded setting alone; a copy of the component makes its own cut when it is
    // enabled.
    const auto copier = [](auto member) {
        return Copier([member](const NavMeshCutComponent& from, NavMeshCutComponent& to,
                               const Engine::CopyMap&) { to.settings_.*member = from.settings_.*member; });
    };
    const auto setting = [&fields, &copier](std::string name, auto member) {
        fields.Add(std::move(name),
                   Reader([member](NavMeshCutComponent& cut, const Engine::FieldValue& value) {
                       value.Read(cut.settings_.*member);
                   }),
                   copier(member));
    };
    // Vectors are read as the engine's type and then converted, since the settings hold the
    // navigation layer's type.
    const auto vector = [&fields, &copier](std::string name, Vec3 NavMeshCutSettings::*member) {
        fields.Add(std::move(name),
                   Reader([member](NavMeshCutComponent& cut, const Engine::FieldValue& value) {
                       Engine::Vector3 v;
                       value.Read(v);
                       cut.settings_.*member = ToNav(v);
                   }),
                   copier(member));
    };
    setting("shape", &NavMeshCutSettings::shape);
    vector("center", &NavMeshCutSettings::center);
    vector("size", &NavMeshCutSettings::size);
    setting("radius", &NavMeshCutSettings::radius);
    setting("height", &NavMeshCutSettings::height);
    setting("updateDistance", &NavMeshCutSettings::updateDistance);
    setting("updateRotationDistance", &NavMeshCutSettings::updateRotationDistance);
}

void NavMeshCutComponent::OnEnable() {
    if (cut_ == nullptr) {
        auto* finder = PathFinderComponent::FindFor(GetGameObject());
        if (finder == nullptr) {
            Engine::Debug::LogWarning("No path finder in the scene of \"" + Name() +
                                      "\": its mesh cut cuts nothing");
            // With cut_ still null, the next enable looks for a path finder again.
            return;
        }
        finder_ = finder;
        const Engine::Transform& transform = GetTransform();
        // A copy is switched on, so settings_ keeps the values that were loaded.
        NavMeshCutSettings settings = settings_;
        settings.enabled = true;
        cut_ = std::make_unique<NavMeshCut>(finder->Finder(), settings, ToNav(transform.Position()),
                                            ToNav(transform.Rotation()));
    } else {
        // While disabled the component is out of the list and its pose is not followed. Syncing
        // before enabling keeps the hole from opening at the old place.
        SyncPose();
        cut_->SetEnabled(true);
    }
    if (auto* finder = finder_.Get(); finder != nullptr && !registered_) {
        finder->cuts_.push_back(this);
        registered_ = true;
    }
}

void NavMeshCutComponent::OnDisable() {
    if (cut_ != nullptr) {
        cut_->SetEnabled(false);
    }
    if (auto* finder = finder_.Get(); finder != nullptr && registered_) {
        std::erase(finder->cuts_, this);
    }
    registered_ = false;
}

// Needs cut_ to exist. That holds for its callers, as OnEnable enters the component in the list
// only once the cut is made.
void NavMeshCutComponent::SyncPose() {
    const Engine::Transform& transform = GetTransform();
    cut_->SetPose(ToNav(transform.Position()), ToNav(transform.Rotation()));
}

}  // namespace Kestrel::Nav
