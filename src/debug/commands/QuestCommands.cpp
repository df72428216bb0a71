/*
 * Lets the console move the quest chain to a chosen quest or finish the current one. Each command
 * passes the quest service or a tracker to a static helper that writes its internal state
 * directly. Activation repositions the chain, announces the quest and starts tracking its
 * completion. Completion overwrites the progress record with finished values and then runs the
 * tracker's own update, so that the tracker itself reacts to them.
 */
#include "debug/commands/QuestCommands.h"

#include <climits>
#include <set>

#include "platform/engine/Debug.h"
#include "quests/data/QuestModel.h"
#include "quests/records/QuestProgress.h"
#include "quests/service/QuestService.h"
#include "quests/trackers/Trackers.h"

namespace Cobbleton::Cheats {

using Kestrel::Console::ConsoleMethod;
using Kestrel::Console::MakeMethod;
namespace Progress = Quest::Progress;
namespace Trackers = Quest::Trackers;

bool QuestServiceDebug::Activate(Quest::IQuestService& service, const std::string& questId) {
    // The chain's fields belong to the concrete service, so any other implementation ends with a
    // warning and false.
    auto* quests = dynamic_cast<Quest::QuestService*>(&service);
    if (quests == nullptr) {
        Kestrel::Engine::Debug::LogWarning("Game.ActivateQuest: the quest service keeps no chain");
        return false;
    }
    const auto& remaining = quests->remainingQuests;
    for (std::size_t i = 0; i < remaining.size(); ++i) {
        if (remaining[i]->Id() != questId) {
            continue;
        }
        // This copy owns the quest, so it stays valid even if a handler of the event below changes
        // the remaining list.
        const std::shared_ptr<Quest::QuestModel> quest = remaining[i];
        // The current quest and the index are set before the event is raised, so its handlers
        // already see the new position.
        quests->currentQuest = quest;
        // A match at index 2 sets this to 3, so the chain continues after the chosen quest and the
        // entries before it are passed over. For the last entry it equals the list's size.
        quests->nextQuestIndex = i + 1;
        quests->onQuestActivated.Raise(quest, false);
        quests->TrackQuestCompletion(quest, false, true);
        return true;
    }
    return false;
}

namespace {

// Gives null for a null record as well as for one of another class, so callers need no separate
// null test.
template <class T>
T* As(const std::shared_ptr<Progress::QuestProgress>& record) {
    return dynamic_cast<T*>(record.get());
}

}  // namespace

// The update raises the tracker's update event and stops it once finished.
template <class T>
bool TrackerDebug::UpdateAs(Trackers::IProgressTracker& tracker) {
    auto* typed = dynamic_cast<Trackers::BaseProgressTracker<T>*>(&tracker);
    if (typed == nullptr) {
        return false;
    }
    typed->Update();
    // True ends the || chain in Complete, so a tracker is updated at most once. One for
    // BuildObjectProgress fails the first attempt, is updated by the second and skips the rest.
    return true;
}

// The order matters: the record is filled, then the animation flag is set, and the update comes
// last so that it works on both. TrueConditionProgress has no branch of its own in the filling
// step, only an update.
void TrackerDebug::Complete(Trackers::IProgressTracker& tracker) {
    const std::shared_ptr<Progress::QuestProgress>& record = tracker.Progress();
    if (auto* p = As<Progress::GetResourceProgress>(record)) {
        // INT_MAX is at least as large as any int target, so the amount the quest asks for need
        // not be read.
        p->count = INT_MAX;
    } else if (auto* p = As<Progress::BuildObjectProgress>(record)) {
        // The ids it waits for: an only empty id would finish a condition of one target alone.
        if (auto* build = dynamic_cast<Trackers::BuildObjectTracker*>(&tracker)) {
            // Replaces the ids gathered so far with the full target set: with targets A and B and
            // only A recorded, the record ends up holding both.
            p->objectIds.assign(build->targetIds.begin(), build->targetIds.end());
        } else {
            p->objectIds = {std::string()};
        }
    } else if (auto* p = As<Progress::CountProgress>(record)) {
        p->count = INT_MAX;
    } else if (auto* p = As<Progress::ExchangeCompleteProgress>(record)) {
        p->count = INT_MAX;
    } else if (auto* p = As<Progress::InhabitantSavedProgress>(record)) {
        p->count = INT_MAX;
    } else if (auto* p = As<Progress::KillEnemyProgress>(record)) {
        p->count = INT_MAX;
    } else if (auto* p = As<Progress::FindObjectProgress>(record)) {
        // This record and the others with isComplete hold a yes or no instead of an amount.
        p->isComplete = true;
    } else if (auto* p = As<Progress::GetEquipmentProgress>(record)) {
        p->isComplete = true;
    } else if (auto* p = As<Progress::TeleportToLocationProgress>(record)) {
        p->isComplete = true;
    } else if (auto* p = As<Progress::TurretSeatProgress>(record)) {
        p->isComplete = true;
    } else if (auto* p = As<Progress::UpgradeTransformerProgress>(record)) {
        p->isComplete = true;
    } else if (auto* p = As<Progress::OpenChestProgress>(record)) {
        p->isComplete = true;
    } else if (auto* p = As<Progress::UpgradeItemProgress>(record)) {
        p->isComplete = true;
    } else if (auto* p = As<Progress::CompleteProgress>(record)) {
        p->isComplete = true;
    } else if (auto* p = As<Progress::CraftStartedProgress>(record)) {
        // The ids to record are known only to the tracker, so with a tracker of another class the
        // record stays as it was.
        if (auto* craft = dynamic_cast<Trackers::CraftStartedTracker*>(&tracker)) {
            p->craftStartedIds = craft->craftBuildingIds;
        }
    }

    // This flag is kept on the tracker, not in the record, so the chain above cannot set it.
    if (auto* build = dynamic_cast<Trackers::BuildObjectTracker*>(&tracker)) {
        build->isAnimationDone = true;
    } else if (auto* transformer = dynamic_cast<Trackers::UpgradeTransformerTracker*>(&tracker)) {
        transformer->isAnimationDone = true;
    }

    (void)(UpdateAs<Progress::GetResourceProgress>(tracker) || UpdateAs<Progress::BuildObjectProgress>(tracker) ||
           UpdateAs<Progress::CountProgress>(tracker) || UpdateAs<Progress::ExchangeCompleteProgress>(tracker) ||
           UpdateAs<Progress::InhabitantSavedProgress>(tracker) || UpdateAs<Progress::KillEnemyProgress>(tracker) ||
           UpdateAs<Progress::FindObjectProgress>(tracker) || UpdateAs<Progress::GetEquipmentProgress>(tracker) ||
           UpdateAs<Progress::TeleportToLocationProgress>(tracker) || UpdateAs<Progress::TurretSeatProgress>(tracker) ||
           UpdateAs<Progress::UpgradeTransformerProgress>(tracker) || UpdateAs<Progress::OpenChestProgress>(tracker) ||
           UpdateAs<Progress::UpgradeItemProgress>(tracker) || UpdateAs<Progress::CompleteProgress>(tracker) ||
           UpdateAs<Progress::CraftStartedProgress>(tracker) || UpdateAs<Progress::TrueConditionProgress>(tracker));
}

// --- Game.ActivateQuest

ActivateQuestCommand::ActivateQuestCommand(std::shared_ptr<Quest::IQuestService> quests)
    : DebugCommand("Game.ActivateQuest", "Активирует квест", "ActiveQuest"), quests(std::move(quests)) {}

// An id that no remaining quest has leaves the chain untouched.
void ActivateQuestCommand::ActiveQuest(std::string questId) {
    if (Has(quests, "quest service")) {
        QuestServiceDebug::Activate(*quests, questId);
    }
}

ConsoleMethod ActivateQuestCommand::Method() { return MakeMethod(methodName, *this, &ActivateQuestCommand::ActiveQuest); }

// --- Game.CompleteQuest

CompleteQuestCommand::CompleteQuestCommand(std::shared_ptr<Quest::IQuestService> quests)
    : DebugCommand("Game.CompleteQuest", "Завершает квест", "CompleteQuest"), quests(std::move(quests)) {}

void CompleteQuestCommand::CompleteQuest() {
    if (!Has(quests, "quest service")) {
        return;
    }
    // The local pointer keeps the quest and its tracker alive while the update runs, even if its
    // handlers make another quest current. With no current quest nothing happens.
    if (const std::shared_ptr<Quest::QuestModel> quest = quests->CurrentQuest()) {
        TrackerDebug::Complete(quest->CompletionTracker());
    }
}

ConsoleMethod CompleteQuestCommand::Method() {
    return MakeMethod(methodName, *this, &CompleteQuestCommand::CompleteQuest);
}

}  // namespace Cobbleton::Cheats
