#pragma once

#include <utility>
#include <vector>

namespace Cobbleton::Helpers {

struct EnumerableExtensions {
    // True for a missing collection and for one without elements.
    template <class TCollection>
    static bool IsNullOrEmpty(const TCollection* collection) {
        return collection == nullptr || collection->empty();
    }
    template <class TCollection>
    static bool IsNullOrEmpty(const TCollection& collection) {
        return collection.empty();
    }

    // Appends the value to the key's list, making the list when the key is absent.
    template <class TDictionary, class TKey, class TValue>
    static void SafeAdd(TDictionary& dictionary, const TKey& key, TValue&& value) {
        dictionary[key].push_back(std::forward<TValue>(value));
    }
};

}  // namespace Cobbleton::Helpers
