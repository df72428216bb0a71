#pragma once

#include <exception>
#include <string_view>

namespace Kestrel {

// What the log chain needs of the crash-reporting vendor.
class ICrashReportingSdk {
public:
    virtual ~ICrashReportingSdk() = default;
    // Read at every message: switching collection off stops the forwarding at once.
    virtual bool IsCrashCollectionEnabled() const = 0;
    virtual void Log(std::string_view message) = 0;
    // A non-fatal exception.
    virtual void RecordException(std::exception_ptr exception) = 0;
    virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
};

}  // namespace Kestrel
