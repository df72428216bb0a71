/*
 * Ties a quest's constant data to what changes during a stage visit: two progress trackers, the
 * rewards and the flag that the instant reward was taken. Whether the quest is activated or
 * completed is not stored but asked of the trackers at each call, so the answer follows their
 * progress.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/components/CountedItems.h"
#include "quests/data/QuestData.h"
#include "quests/trackers/IProgressTracker.h"

namespace Kestrel::Engine {
// A declaration is enough, as the class here is handled only through shared pointers.
class Sprite;
}
namespace Cobbleton::Fx {
class VFX;
}

namespace Cobbleton::Quest {

// A quest of one stage visit, built by the quest model factory.
class QuestModel {
public:
    // The data and the completion tracker must not be null: Id(), CompletionTracker() and
    // IsCompleted() dereference them unchecked. The activation tracker may be null.
    QuestModel(std::shared_ptr<const QuestData> data, std::shared_ptr<Kestrel::Engine::Sprite> icon,
               std::shared_ptr<Fx::VFX> activationVFX, std::shared_ptr<Trackers::IProgressTracker> completionTracker,
               std::shared_ptr<Trackers::IProgressTracker> activationTracker,
               std::vector<Items::CountedEntityItem> instantReward,
               std::vector<Items::CountedEntityItem> completeReward, bool isInstantRewardCollected)
        : data(std::move(data)),
          icon(std::move(icon)),
          activationVFX(std::move(activationVFX)),
          completionTracker(std::move(completionTracker)),
          activationTracker(std::move(activationTracker)),
          instantReward(std::move(instantReward)),
          completeReward(std::move(completeReward)),
          isInstantRewardCollected(isInstantRewardCollected) {}

    const std::shared_ptr<const QuestData>& Data() const { return data; }
    // The quest id: its data's asset name.
    const std::string& Id() const { return data->Id(); }
    const std::shared_ptr<Kestrel::Engine::Sprite>& Icon() const { return icon; }
    // The activation effect's template; null for none.
    const std::shared_ptr<Fx::VFX>& ActivationVFX() const { return activationVFX; }
    // The tracker can be changed through a const quest, since const covers the pointer and not the
    // object behind it.
    Trackers::IProgressTracker& CompletionTracker() const { return *completionTracker; }
    // Null without activation condition, and for the quest resumed as the active one.
    Trackers::IProgressTracker* ActivationTracker() const { return activationTracker.get(); }
    const std::vector<Items::CountedEntityItem>& InstantReward() const { return instantReward; }
    const std::vector<Items::CountedEntityItem>& CompleteReward() const { return completeReward; }
    bool IsInstantRewardCollected() const { return isInstantRewardCollected; }
    void SetInstantRewardCollected(bool collected) { isInstantRewardCollected = collected; }
    // Only sets the flag; handing out the items is up to the caller. Calling it twice has no
    // further effect.
    void CollectInstanceReward() { isInstantRewardCollected = true; }

    // A missing tracker counts as activated, so a quest without an activation condition is ready
    // at once.
    bool IsActivated() const { return activationTracker == nullptr || activationTracker->IsFinished(); }
    bool IsCompleted() const { return completionTracker->IsFinished(); }
    // Stops both trackers whatever their progress, and skips the activation one when there is
    // none.
    void StopTracking() {
        if (activationTracker) {
            activationTracker->StopTracking();
        }
        completionTracker->StopTracking();
    }

private:
    std::shared_ptr<const QuestData> data;
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    std::shared_ptr<Fx::VFX> activationVFX;
    std::shared_ptr<Trackers::IProgressTracker> completionTracker;
    std::shared_ptr<Trackers::IProgressTracker> activationTracker;
    std::vector<Items::CountedEntityItem> instantReward;
    std::vector<Items::CountedEntityItem> completeReward;
    bool isInstantRewardCollected = false;
};

}  // namespace Cobbleton::Quest
