/*
 * Carries a failed version check's details, so that a handler can tell a downgrade from other
 * errors without parsing the message.
 */
#pragma once

#include <string>

#include "core/storage/DataVersionString.h"
#include "platform/base/Exceptions.h"

namespace Kestrel {

class DataVersionException : public ArgumentException {
public:
    DataVersionException(const std::string& message, bool isDowngrade, DataVersionString dataVersion)
        : ArgumentException(message), isDowngrade_(isDowngrade), dataVersion_(std::move(dataVersion)) {}

    bool IsDowngrade() const { return isDowngrade_; }
    // The version passed by the thrower; DataVersionPatcher gives the snapshot's, not the build's.
    const DataVersionString& DataVersion() const { return dataVersion_; }

private:
    bool isDowngrade_;
    DataVersionString dataVersion_;
};

}  // namespace Kestrel
