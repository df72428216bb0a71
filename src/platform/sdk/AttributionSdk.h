#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sdk/VendorRecorder.h"

namespace Kestrel::Sdk {

struct AttributionSettings {
    std::filesystem::path dataFolder;  // calls are written below it (empty: not written)
};

// Stand-in for the install-attribution vendor SDK. The developer key is recorded only as given or
// not: it is a secret and never reaches a log or a file.
class AttributionSdk {
public:
    explicit AttributionSdk(AttributionSettings settings);

    void WaitForCustomerUserId(bool wait);
    // Initialized once both the developer key and the app id are non-empty.
    void InitSdk(std::string_view devKey, std::string_view appId);
    void SetIsDebug(bool debug);
    void SetCustomerUserId(std::string_view id);
    // Starts sending; events wait while the SDK waits for a customer user id it has not got.
    void StartSdk();
    void SendEvent(std::string_view name, Fields values = {});

    bool IsInitialized() const { return initialized_; }
    bool IsStarted() const { return started_; }
    bool IsDebug() const { return debug_; }
    bool IsWaitingForCustomerUserId() const { return waitForCustomerUserId_; }
    // Whether what it receives is sent now (started, and not held for a customer user id).
    bool IsSending() const { return started_ && (!waitForCustomerUserId_ || !customerUserId_.empty()); }
    const std::string& CustomerUserId() const { return customerUserId_; }
    const std::string& AppId() const { return appId_; }

    const VendorRecorder& Recorder() const { return recorder_; }

private:
    VendorRecorder recorder_;
    std::string appId_;
    std::string customerUserId_;
    bool initialized_ = false;
    bool started_ = false;
    bool debug_ = false;
    bool waitForCustomerUserId_ = false;
};

}  // namespace Kestrel::Sdk
