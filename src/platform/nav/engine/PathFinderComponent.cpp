/*
 * Runs the navigation of a scene from one component: it loads and checks the settings, makes the
 * path finder on demand and drives it once per frame. Finder creates the geometry source and the
 * path finder together, whoever asks first, be it an agent, a cut or the component's own OnEnable.
 * Agents and cuts enter themselves in the two lists while they are live, and Step moves their
 * poses in and out around the path finder's update. Disabling stops the frame work but keeps the
 * path finder and its lists.
 */
#include "platform/nav/engine/PathFinderComponent.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include <fmt/format.h>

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
    namespace L = PathFinderLimits;
    using Reader = std::function<void(PathFinderComponent&, const Engine::FieldValue&)>;
    using Copier =
        std::function<void(const PathFinderComponent&, PathFinderComponent&, const Engine::CopyMap&)>;
    // Copies one setting, picked by the member pointer. The path finder itself is not copied; the
    // copy makes its own on first use.
    const auto copier = [](auto member) {
        return Copier([member](const PathFinderComponent& from, PathFinderComponent& to,
                               const Engine::CopyMap&) { to.settings_.*member = from.settings_.*member; });
    };
    // Checked as the scene loads, so that a bad scene fails naming its file and field rather than
    // when the mesh is first built.
    const auto number = [&fields, &copier](std::string name, float PathFinderSettings::*member, float min,
                                           float max) {
        // The reader captures by value because it runs when a scene is loaded, long after this
        // function's parameters are gone.
        fields.Add(std::move(name),
                   Reader([=](PathFinderComponent& finder, const Engine::FieldValue& value) {
                       const double number = value.AsDouble();
                       // The negated test also fails NaN, which compares false with both bounds.
                       // An agentRadius of -0.5 fails against its minimum of 0.
                       if (!(number >= min && number <= max)) {
                           value.Fail(fmt::format("{} is out of range {}..{}", number, min, max));
                       }
                       finder.settings_.*member = static_cast<float>(number);
                   }),
                   copier(member));
    };
    // Whole numbers leave the range check to AsInt. The settings declared this way all have a
    // minimum of 1, so zero is outside their range.
    const auto whole = [&fields, &copier](std::string name, int PathFinderSettings::*member, int min, int max) {
        fields.Add(std::move(name),
                   Reader([=](PathFinderComponent& finder, const Engine::FieldValue& value) {
                       finder.settings_.*member = static_cast<int>(value.AsInt(min, max));
                   }),
                   copier(member));
    };
    fields.Add("mask", &PathFinderComponent::mask_);
    number("cellSize", &PathFinderSettings::cellSize, L::MinCellSize, L::MaxCellSize);
    number("cellHeight", &PathFinderSettings::cellHeight, L::MinCellSize, L::MaxCellSize);
    number("agentHeight", &PathFinderSettings::agentHeight, 0, L::MaxAgentLength);
    number("agentRadius", &PathFinderSettings::agentRadius, 0, L::MaxAgentLength);
    number("agentMaxClimb", &PathFinderSettings::agentMaxClimb, 0, L::MaxAgentLength);
    number("agentMaxSlope", &PathFinderSettings::agentMaxSlope, 0, L::MaxSlope);
    number("maxEdgeError", &PathFinderSettings::maxEdgeError, 0, L::MaxEdgeError);
    whole("tileSize", &PathFinderSettings::tileSize, 1, L::MaxTileSize);
    fields.Add("origin", Reader([](PathFinderComponent& finder, const Engine::FieldValue& value) {
                   Engine::Vector3 origin;
                   value.Read(origin);
                   for (const float axis : {origin.x, origin.y, origin.z}) {
                       // Testing the magnitude covers both signs at once, and the negation catches
                       // NaN.
                       if (!(std::abs(axis) <= L::MaxDistance)) {
                           value.Fail(fmt::format("{} is out of range {}..{}", axis, -L::MaxDistance, L::MaxDistance));
                       }
                   }
                   finder.settings_.origin = ToNav(origin);
               }),
               copier(&PathFinderSettings::origin));
    whole("maxTiles", &PathFinderSettings::maxTiles, 1, L::MaxTiles);
    whole("maxPolysPerTile", &PathFinderSettings::maxPolysPerTile, 1, L::MaxPolysPerTile);
    whole("tilesPerScanStep", &PathFinderSettings::tilesPerScanStep, 1, L::MaxWorkPerStep);
    whole("tileRebuildsPerStep", &PathFinderSettings::tileRebuildsPerStep, 1, L::MaxWorkPerStep);
    whole("pathIterationsPerStep", &PathFinderSettings::pathIterationsPerStep, 1, L::MaxWorkPerStep);
    whole("maxSearchNodes", &PathFinderSettings::maxSearchNodes, 1, L::MaxSearchNodes);
    whole("maxPathPolys", &PathFinderSettings::maxPathPolys, 1, L::MaxPathPolys);
    number("maxNearestDistance", &PathFinderSettings::maxNearestDistance, 0, L::MaxDistance);
}

// The settings and the mask must be loaded before the first call, since the path finder and its
// source are built from them here. A later change of the mask goes through SetMask.
PathFinder& PathFinderComponent::Finder() {
    if (finder_ == nullptr) {
        source_ = std::make_shared<GroundGeometrySource>(GetGameObject().GetScene(), mask_);
        // Updated by Step, not by a slot of its own, so that the transforms are synced around it.
        finder_ = std::make_unique<PathFinder>(settings_, nullptr);
        finder_->SetGeometrySource(source_);
    }
    return *finder_;
}

// Before first use the mask is only stored, and Finder passes it on. Afterwards the source must be
// told too; the mesh follows at the next scan, when the source collects its colliders again.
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

// The object's own scene is searched first, root by root, so that with several scenes loaded an
// agent joins the path finder of its own. The search over all objects is only the fallback.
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
    // Step uses finder_ without a check, so it must exist before the slot is registered.
    Finder();
    Engine::FrameLoop& loop = OwnerRuntime().Loop();
    registration_ = loop.Register(Engine::FrameSlot::ComponentUpdate, [this] { Step(); });
}

void PathFinderComponent::OnDisable() {
    // Ends the calls to Step, whose callback holds a plain pointer to this component.
    registration_.Reset();
}

// The order matters. Transforms are adopted first, as WritePose would otherwise overwrite a move
// made by other code; cuts are synced before the update so that it works with their present poses;
// agents are written back last.
void PathFinderComponent::Step() {
    // By index: path callbacks inside the update may enable or disable agents.
    for (std::size_t i = 0; i < followers_.size(); ++i) {
        followers_[i]->AdoptTransform();
    }
    for (std::size_t i = 0; i < cuts_.size(); ++i) {
        cuts_[i]->SyncPose();
    }
    finder_->Update(OwnerRuntime().Loop().Time().DeltaTime());
    // The size is read anew on each pass, because the update may have lengthened or shortened the
    // list since the first loop. An iterator would not survive a reallocation.
    for (std::size_t i = 0; i < followers_.size(); ++i) {
        followers_[i]->WritePose();
    }
}

}  // namespace Kestrel::Nav
