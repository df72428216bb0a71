#pragma once

namespace Kestrel::Backend {

class ISessionAnalytics {
public:
    virtual ~ISessionAnalytics() = default;
    // True when no session is held, or a registration of this run created it.
    virtual bool IsInitialSession() const = 0;
};

}  // namespace Kestrel::Backend
