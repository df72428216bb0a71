#pragma once

#include <memory>
#include <string>

#include "combat/modifications/IModification.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/json/JsonFwd.h"

namespace Kestrel {
class IAssetLoader;
}

namespace Cobbleton::Combat {

// Editor data of one modification, told apart by its "type" (see ModificationDataTypes).
class IModificationData {
public:
    using JsonConverterBase = IModificationData;

    virtual ~IModificationData() = default;
    // Builds the runtime modification, loading what it references.
    virtual Kestrel::Task<std::shared_ptr<IModification>> CreateAsync(
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
        Kestrel::CancellationToken cancellation) const = 0;
    virtual void ReadJson(const Kestrel::Json::Reader& reader) = 0;

    std::string type;
};

// Editor data of one attachment, told apart by its "type" (see AttachmentDataTypes).
class IAttachmentData {
public:
    using JsonConverterBase = IAttachmentData;

    virtual ~IAttachmentData() = default;
    virtual Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
        Kestrel::CancellationToken cancellation) const = 0;
    virtual void ReadJson(const Kestrel::Json::Reader& reader) = 0;

    std::string type;
};

}  // namespace Cobbleton::Combat
