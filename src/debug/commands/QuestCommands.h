#pragma once

#include <memory>
#include <string>

#include "debug/commands/DebugCommand.h"
#include "platform/di/Inject.h"

namespace Cobbleton::Quest {
class IQuestService;
class QuestModel;
namespace Trackers {
class IProgressTracker;
}
}  // namespace Cobbleton::Quest

namespace Cobbleton::Cheats {

// The quest chain's state the quest commands change (a friend of the quest service).
class QuestServiceDebug {
public:
    // Makes the first remaining quest of that id current, skipping its activation condition and
    // leaving the quest that was current running; false when no remaining quest has the id.
    static bool Activate(Quest::IQuestService& service, const std::string& questId);
};

// Finishes a tracker at once (a friend of the trackers).
class TrackerDebug {
public:
    static void Complete(Quest::Trackers::IProgressTracker& tracker);

private:
    // Runs the tracker's own update when it tracks records of class T.
    template <class T>
    static bool UpdateAs(Quest::Trackers::IProgressTracker& tracker);
};

class ActivateQuestCommand final : public DebugCommand {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::IQuestService>>;
    explicit ActivateQuestCommand(std::shared_ptr<Quest::IQuestService> quests);
    void ActiveQuest(std::string questId);

private:
    Kestrel::Console::ConsoleMethod Method() override;
    std::shared_ptr<Quest::IQuestService> quests;
};

// Fills the current quest's completion record so that its tracker finishes.
class CompleteQuestCommand final : public DebugCommand {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::IQuestService>>;
    explicit CompleteQuestCommand(std::shared_ptr<Quest::IQuestService> quests);
    void CompleteQuest();

private:
    Kestrel::Console::ConsoleMethod Method() override;
    std::shared_ptr<Quest::IQuestService> quests;
};

}  // namespace Cobbleton::Cheats
