/*
 * Tracks the set-up state of an attribution SDK and hands each call to its recorder. State is
 * stored first and recorded afterwards, so the entry shows the result. InitSdk has to come before
 * StartSdk, and SendEvent notes whether the SDK is sending at that moment.
 */
#include "platform/sdk/AttributionSdk.h"

#include <utility>

namespace Kestrel::Sdk {

namespace {
std::string Flag(bool value) {
    return value ? "true" : "false";
}
}  // namespace

AttributionSdk::AttributionSdk(AttributionSettings settings)
    : recorder_("attribution", settings.dataFolder) {}

void AttributionSdk::WaitForCustomerUserId(bool wait) {
    waitForCustomerUserId_ = wait;
    recorder_.Record("WaitForCustomerUserId", {{"wait", Flag(wait)}});
}

void AttributionSdk::InitSdk(std::string_view devKey, std::string_view appId) {
    appId_ = appId;
    initialized_ = !devKey.empty() && !appId.empty();
    recorder_.Record("InitSdk", {{"devKey", devKey.empty() ? "(empty)" : "(set)"},
                                 {"appId", appId_},
                                 {"initialized", Flag(initialized_)}});
}

void AttributionSdk::SetIsDebug(bool debug) {
    debug_ = debug;
    recorder_.Record("SetIsDebug", {{"debug", Flag(debug)}});
}

void AttributionSdk::SetCustomerUserId(std::string_view id) {
    customerUserId_ = id;
    recorder_.Record("SetCustomerUserId", {{"customerUserId", customerUserId_}});
}

void AttributionSdk::StartSdk() {
    // Copies the flag as it stands: a start before a successful InitSdk leaves this false, and a
    // later InitSdk does not raise it.
    started_ = initialized_;
    recorder_.Record("StartSdk", {{"started", Flag(started_)}, {"sending", Flag(IsSending())}});
}

void AttributionSdk::SendEvent(std::string_view name, Fields values) {
    // With waiting on and no user id yet, a started SDK records sent=false; an id arriving later
    // does not change that entry.
    Fields fields{{"name", std::string(name)}, {"sent", Flag(IsSending())}};
    for (auto& value : values) {
        fields.push_back(std::move(value));
    }
    recorder_.Record("SendEvent", std::move(fields));
}

}  // namespace Kestrel::Sdk
