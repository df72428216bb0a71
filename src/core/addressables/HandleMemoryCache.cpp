/*
 * Looks up, drops and finally releases the cached content handles; looking up an absent key
 * throws, while removing one does nothing.
 */
#include "core/addressables/HandleMemoryCache.h"

#include "platform/base/Exceptions.h"

namespace Kestrel::AddressableAssets {

HandleMemoryCache::~HandleMemoryCache() {
    Dispose();
}

const Content::AsyncOperationHandle<void>& HandleMemoryCache::Find(std::string_view key) const {
    const auto found = handles.find(key);
    if (found == handles.end()) {
        throw KeyNotFoundException("No content handle is cached for the key " + std::string(key));
    }
    return found->second;
}

void HandleMemoryCache::RemoveHandle(std::string_view key) {
    if (const auto found = handles.find(key); found != handles.end()) {
        handles.erase(found);
    }
}

void HandleMemoryCache::Dispose() {
    // The map is emptied before the first Release, so code run by a release finds no entries here,
    // and a second Dispose, such as the destructor's, releases nothing twice.
    auto taken = std::move(handles);
    handles.clear();
    for (const auto& [key, handle] : taken) {
        if (handle.IsValid()) {
            handle.Release();
        }
    }
}

}  // namespace Kestrel::AddressableAssets
