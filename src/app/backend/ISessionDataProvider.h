#pragma once

#include <memory>

#include "app/backend/SessionData.h"

namespace Kestrel::Backend {

class ISessionDataProvider {
public:
    virtual ~ISessionDataProvider() = default;
    // The current record, or none.
    virtual std::shared_ptr<Backend::SessionData> SessionData() const = 0;
    // Reads the session file (none when there is no file); whether a record is now held.
    virtual bool LoadCachedData() = 0;
    // Writes `data` to the session file at once and makes it the current record.
    virtual void SetCachedData(std::shared_ptr<Backend::SessionData> data) = 0;
};

}  // namespace Kestrel::Backend
