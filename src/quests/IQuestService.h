#pragma once

#include <memory>
#include <string>

#include "platform/base/IDisposable.h"
#include "platform/json/JsonFwd.h"

namespace Cobbleton::Quest {

// The quest chain of a location (data; its content comes with the quests).
struct QuestLocationInitialState {
    void ReadJson(const Kestrel::Json::Reader&) {}
};

// The location's quests: Initialize starts or resumes the chain; Dispose stores and ends it.
class IQuestService : public Kestrel::IDisposable {
public:
    virtual void Initialize(const std::shared_ptr<QuestLocationInitialState>& questState,
                            const std::string& locationId) = 0;
};

}  // namespace Cobbleton::Quest
