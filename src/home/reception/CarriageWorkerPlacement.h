#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Ecs {
class World;
struct Entity;
}  // namespace Kestrel::Ecs
namespace Kestrel::Engine {
class Animation;
class AnimationClip;
class GameObject;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Home {

// One place of a carriage skin where a worker's figure stands.
struct Workplace {
    static void DeclareFields(Kestrel::Engine::FieldList<Workplace>& fields);

    bool IsEmpty() const { return !inhabitantSkinPrefab; }
    // Rewinds the place's own animation and destroys the figure standing there.
    void Clear();
    // Shows a copy of the figure template here, playing the place's clip in a loop.
    void Initialize(Kestrel::Engine::GameObject& figureTemplate);
    void UpdateAnimations();

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> inhabitantSlot;
    Kestrel::Engine::Ref<Kestrel::Engine::Animation> slotAnimation;
    std::shared_ptr<Kestrel::Engine::AnimationClip> inhabitantClip;
    // The figure template shown here; none when the place is empty.
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> inhabitantSkinPrefab;
};

// The workplaces of a carriage skin. A figure that already stands at a place keeps it, so a new
// list of figures moves only what changed.
class CarriageWorkerPlacement final : public Kestrel::Engine::Component {
public:
    // Figure templates, one per worker, in the workers' order.
    using WorkerSkins = std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>>;

    static void DeclareFields(Kestrel::Engine::FieldList<CarriageWorkerPlacement>& fields);

    // Figures past the last place are not shown; places left without a figure are cleared.
    void SetInhabitants(const WorkerSkins& workerSkins);
    void UpdateAnimations();
    // Forgets what every place shows; the figures stay where they are.
    void ClearSlots();

    std::vector<Workplace> slots;
    bool shouldUseRandomSlot = false;

private:
    // Reused between calls.
    std::vector<bool> used;
    std::vector<bool> placed;
    std::vector<std::size_t> candidates;
};

// The figure templates of a carriage's workers, in order (none without worker places).
void CollectWorkerSkins(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity carriage,
                        CarriageWorkerPlacement::WorkerSkins& out);

}  // namespace Cobbleton::Home
