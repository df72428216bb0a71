#pragma once

#include <memory>
#include <string>

#include "content/comics/ComicsAwaiter.h"
#include "platform/base/Exceptions.h"

namespace Cobbleton::Content {

// A stand-in until the comics are built: no comics can be made, so only a stage whose start
// comics are not due loads.
class UnavailableComicsAwaiterFactory final : public ComicsAwaiter::IFactory {
public:
    Kestrel::Task<std::shared_ptr<ComicsAwaiter>> CreateAsync(const std::string& comicsId,
                                                              const ShowComicsActionData&,
                                                              Kestrel::CancellationToken) override {
        return Kestrel::Task<std::shared_ptr<ComicsAwaiter>>::FromException(std::make_exception_ptr(
            Kestrel::NotImplementedException("Comics are not available yet: " + comicsId)));
    }
};

}  // namespace Cobbleton::Content
