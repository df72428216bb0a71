#include "platform/nav/engine/PathFinderComponent.h"

#include <functional>
#include <string>
#include <utility>

#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/scenes/Scene.h"
#include "platform/nav/engine/GroundGeometrySource.h"
#include "platform/nav/engine/NavConversions.h"
#include "platform/nav/engine/NavMeshCutComponent.h"
#include "platform/nav/engine/PathFollowerComponent.h"

namespace Kestrel::Nav {

// Its frame's work runs in a slot of its own, held while it is enabled.
PathFinderComponent::PathFinderComponent() : mask_(Engine::LayerMask::GetMask({"Ground"})) {
    DropAllMessages();
}

PathFinderComponent::~PathFinderComponent() = default;

void PathFinderComponent::DeclareFields(Engine::FieldList<PathFinderComponent>& fields) {
    using Reader = std::function<void(PathFinderComponent&, const Engine::FieldValue&)>;
    using Copier =
        std::function<void(const PathFinderComponent&, PathFinderComponent&, const Engine::CopyMap&)>;
    const auto copier = [](auto member) {
        return Copier([member](const PathFinderComponent& from, PathFinderComponent& to,
                               const Engine::CopyMap&) { to.settings_.*member = from.settings_.*member; });
    };
    const auto setting = [&fields, &copier](std::string name, auto member) {
        fields.Add(std::move(name),
                   Reader([member](PathFinderComponent& finder, const Engine::FieldValue& value) {
                       value.Read(finder.settings_.*member);
                   }),
                   copier(member));
    };
    fields.Add("mask", &PathFinderComponent::mask_);
    setting("cellSize", &PathFinderSettings::cellSize);
    setting("cellHeight", &PathFinderSettings::cellHeight);
    setting("agentHeight", &PathFinderSettings::agentHeight);
    setting("agentRadius", &PathFinderSettings::agentRadius);
    setting("agentMaxClimb", &PathFinderSettings::agentMaxClimb);
    setting("agentMaxSlope", &PathFinderSettings::agentMaxSlope);
    setting("maxEdgeError", &PathFinderSettings::maxEdgeError);
    setting("tileSize", &PathFinderSettings::tileSize);
    fields.Add("origin", Reader([](PathFinderComponent& finder, const Engine::FieldValue& value) {
                   Engine::Vector3 origin;
                   value.Read(origin);
                   finder.settings_.origin = ToNav(origin);
               }),
               copier(&PathFinderSettings::origin));
    setting("maxTiles", &PathFinderSettings::maxTiles);
    setting("maxPolysPerTile", &PathFinderSettings::maxPolysPerTile);
    setting("tilesPerScanStep", &PathFinderSettings::tilesPerScanStep);
    setting("tileRebuildsPerStep", &PathFinderSettings::tileRebuildsPerStep);
    setting("pathIterationsPerStep", &PathFinderSettings::pathIterationsPerStep);
    setting("maxSearchNodes", &PathFinderSettings::maxSearchNodes);
    setting("maxPathPolys", &PathFinderSettings::maxPathPolys);
    setting("maxNearestDistance", &PathFinderSettings::maxNearestDistance);
}

PathFinder& PathFinderComponent::Finder() {
    if (finder_ == nullptr) {
        source_ = std::make_shared<GroundGeometrySource>(GetGameObject().GetScene(), mask_);
        // Updated by Step, not by a slot of its own, so that the transforms are synced around it.
        finder_ = std::make_unique<PathFinder>(settings_, nullptr);
        finder_->SetGeometrySource(source_);
    }
    return *finder_;
}

void PathFinderComponent::SetMask(Engine::LayerMask mask) {
    mask_ = mask;
    if (source_ != nullptr) {
        source_->SetMask(mask);
    }
}

std::optional<Engine::Vector3> PathFinderComponent::GetNearest(Engine::Vector3 point) {
    const auto nearest = Finder().GetNearest(ToNav(point));
    if (!nearest) {
        return std::nullopt;
    }
    return ToEngine(*nearest);
}

PathFinderComponent* PathFinderComponent::FindFor(const Engine::GameObject& object) {
    const Engine::Scene scene = object.GetScene();
    for (const auto* root : scene.GetRootGameObjects()) {
        if (auto* finder = root->GetComponentInChildren<PathFinderComponent>(true)) {
            return finder;
        }
    }
    return Engine::GameObject::FindObjectOfType<PathFinderComponent>(true);
}

void PathFinderComponent::OnEnable() {
    Finder();
    Engine::FrameLoop& loop = OwnerRuntime().Loop();
    registration_ = loop.Register(Engine::FrameSlot::ComponentUpdate, [this] { Step(); });
}

void PathFinderComponent::OnDisable() {
    registration_.Reset();
}

void PathFinderComponent::Step() {
    // By index: path callbacks inside the update may enable or disable agents.
    for (std::size_t i = 0; i < followers_.size(); ++i) {
        followers_[i]->AdoptTransform();
    }
    for (std::size_t i = 0; i < cuts_.size(); ++i) {
        cuts_[i]->SyncPose();
    }
    finder_->Update(OwnerRuntime().Loop().Time().DeltaTime());
    for (std::size_t i = 0; i < followers_.size(); ++i) {
        followers_[i]->WritePose();
    }
}

}  // namespace Kestrel::Nav
