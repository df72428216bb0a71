#pragma once

#include "platform/json/JsonSettings.h"

namespace Kestrel {

// The JSON settings the client logger was installed with, kept for structured messages.
class MessageSerializer {
public:
    explicit MessageSerializer(Json::JsonSettings settings) : settings_(settings) {}
    const Json::JsonSettings& Settings() const { return settings_; }

private:
    Json::JsonSettings settings_;
};

}  // namespace Kestrel
