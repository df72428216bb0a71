#pragma once

namespace Kestrel {

// Reloads the whole application from its boot scene.
class IAppReloader {
public:
    virtual ~IAppReloader() = default;
    // Fire and forget: a failure is reported by the asynchronous runtime.
    virtual void Reload() = 0;
};

}  // namespace Kestrel
