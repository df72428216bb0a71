#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Quest {

struct HintSettings;

// The bouncing, spinning arrow over a hint's target. It stands where it was put: a target that
// moves later is not followed.
class HintArrow final : public Kestrel::Engine::Component {
public:
    // Two slots: the manual arrow of one highlight and the permanent arrow of the hint system.
    // Spawned arrows are shown, despawned ones hidden.
    class Pool final : public Kestrel::Di::ObjectMemoryPool<HintArrow> {
    public:
        static constexpr int initCount = 2;

        // The slot's arrow, spawned on first use.
        HintArrow& ManualArrow();
        HintArrow& PermanentArrow();
        bool IsManualObtained() const { return manualArrow != nullptr; }
        bool IsPermanentObtained() const { return permanentArrow != nullptr; }
        // Frees the slot that holds the arrow; an arrow in no slot is despawned as usual.
        void DespawnArrow(HintArrow& arrow);

    private:
        std::shared_ptr<HintArrow> manualArrow;
        std::shared_ptr<HintArrow> permanentArrow;
    };

    static void DeclareFields(Kestrel::Engine::FieldList<HintArrow>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<std::shared_ptr<HintSettings>>;
    void Construct(std::shared_ptr<HintSettings> settings);

    void SetTarget(Kestrel::Engine::Transform& transform, float offsetY);
    void SetTargetPosition(Kestrel::Engine::Vector3 position, float offsetY);
    void SetActive(bool isActive);
    Kestrel::Engine::Transform* CurrentTarget() const { return currentTarget.Get(); }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> arrowVisual;

private:
    void Awake() override;
    void KillTweens();

    std::shared_ptr<HintSettings> settings;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> currentTarget;
};

}  // namespace Cobbleton::Quest
