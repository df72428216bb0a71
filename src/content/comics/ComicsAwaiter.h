#pragma once

#include <memory>
#include <string>

#include "platform/async/Task.h"

namespace Cobbleton::Content {

struct ShowComicsActionData;

// A comics ready to play.
class ComicsAwaiter {
public:
    class IFactory {
    public:
        virtual ~IFactory() = default;
        virtual Kestrel::Task<std::shared_ptr<ComicsAwaiter>> CreateAsync(
            const std::string& comicsId, const ShowComicsActionData& data,
            Kestrel::CancellationToken token) = 0;
    };

    virtual ~ComicsAwaiter() = default;
    // Ends when the comics has been played to its end.
    virtual Kestrel::Task<> PlayComics(Kestrel::CancellationToken token) = 0;
};

}  // namespace Cobbleton::Content
