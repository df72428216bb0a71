#pragma once

#include "platform/base/Event.h"

namespace Cobbleton::Quests {

// The quests of the current location.
class IQuestService {
public:
    virtual ~IQuestService() = default;
    // A quest of the current location completed.
    virtual Kestrel::Event<>& OnQuestFinished() = 0;
    // A quest's progress should be saved.
    virtual Kestrel::Event<>& OnSaveRequested() = 0;
};

}  // namespace Cobbleton::Quests
