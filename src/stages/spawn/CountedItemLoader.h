#pragma once

#include <memory>
#include <vector>

#include "items/components/CountedItems.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"

namespace Cobbleton::Items {
class ItemTemplateLoader;
}

namespace Cobbleton::Stages {

// Turns counted item data models into counted item templates.
class CountedItemLoader {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Items::ItemTemplateLoader>>;
    explicit CountedItemLoader(std::shared_ptr<Items::ItemTemplateLoader> itemLoader);

    Kestrel::Task<Items::CountedEntityItem> LoadAsync(Items::CountedItem item,
                                                      Kestrel::CancellationToken token);
    // All at once; the results in the order of `items`.
    Kestrel::Task<std::vector<Items::CountedEntityItem>> LoadAsync(std::vector<Items::CountedItem> items,
                                                                   Kestrel::CancellationToken token);

private:
    std::shared_ptr<Items::ItemTemplateLoader> itemLoader;
};

}  // namespace Cobbleton::Stages
