#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "core/assets/DataAsset.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::Engine {
class GameObject;
class Sprite;
}  // namespace Kestrel::Engine

namespace Kestrel::AddressableAssets::Settings {

// How the addressable client retries and whether downloads keep statistics. One per game, an
// editor asset; a new asset has the defaults below.
class AddressableSettings : public DataAsset {
public:
    // Attempts of one request, the first included; below 1 still one attempt.
    std::int32_t retryCount = 1;
    // Seconds of pause before another attempt.
    float retryDelay = 1;
    bool collectStatistic = true;
    // Seconds between two progress entries of a running download.
    float sendStatisticDelay = 3;

    // The placeholder object; set in code (the data file cannot name an object), none by default.
    std::shared_ptr<Engine::GameObject> fallbackGameObject;

    // retryDelay in milliseconds, truncated toward zero.
    std::int32_t RetryDelayMs() const { return static_cast<std::int32_t>(retryDelay * 1000); }

    // The placeholder of a type: the fallback object for game objects, none for sprites; any other
    // type throws. No load substitutes it.
    template <class T>
    std::shared_ptr<T> GetFallbackAsset() const {
        if constexpr (std::is_same_v<T, Engine::GameObject>) {
            return fallbackGameObject;
        } else if constexpr (std::is_same_v<T, Engine::Sprite>) {
            return nullptr;
        } else {
            throw InvalidOperationException("No fallback placeholder object for type " +
                                            ShortTypeName(typeid(T)));
        }
    }

    void ReadJson(const Json::Reader& reader) override;
};

}  // namespace Kestrel::AddressableAssets::Settings
