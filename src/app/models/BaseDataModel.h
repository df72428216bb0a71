#pragma once

#include "app/models/IObjectIdProvider.h"
#include "core/assets/DataAsset.h"
#include "platform/base/Event.h"

namespace Cobbleton::App {

// The base of every data model: its id is the asset's own name, the key of the models repository.
class BaseDataModel : public Kestrel::DataAsset, public IObjectIdProvider {
public:
    // Scene fields and links name data models by id, through the models repository.
    static constexpr bool ReferencedById = true;

    const std::string& Id() const override { return Name(); }
    // Raised by editor-time validation of the asset.
    Kestrel::Event<>& OnRevalidate() { return onRevalidate; }

private:
    Kestrel::Event<> onRevalidate;
};

}  // namespace Cobbleton::App
