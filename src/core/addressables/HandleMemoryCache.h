#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/addressables/AsyncOperation.h"
#include "platform/base/IDisposable.h"

namespace Kestrel::AddressableAssets {

// The content handles of loaded assets by key, kept until the container goes (an application
// reload), so that every load of a key after the first, and loads that overlap it, share one
// operation. Disposal releases every handle still valid.
class HandleMemoryCache final : public IDisposable {
public:
    HandleMemoryCache() = default;
    ~HandleMemoryCache() override;
    HandleMemoryCache(const HandleMemoryCache&) = delete;
    HandleMemoryCache& operator=(const HandleMemoryCache&) = delete;

    bool HasHandle(std::string_view key) const { return handles.find(key) != handles.end(); }
    // The key must be present (KeyNotFoundException otherwise).
    template <class T = void>
    Content::AsyncOperationHandle<T> GetHandle(std::string_view key) const {
        return Content::AsyncOperationHandle<T>(Find(key));
    }
    // Replaces an earlier handle of the key (without releasing it).
    template <class T>
    void CacheHandle(std::string key, const Content::AsyncOperationHandle<T>& handle) {
        handles.insert_or_assign(std::move(key),
                                 static_cast<const Content::AsyncOperationHandle<void>&>(handle));
    }
    // Removes the entry without releasing its handle.
    void RemoveHandle(std::string_view key);
    std::size_t Count() const { return handles.size(); }

    void Dispose() override;

private:
    const Content::AsyncOperationHandle<void>& Find(std::string_view key) const;

    std::map<std::string, Content::AsyncOperationHandle<void>, std::less<>> handles;
};

}  // namespace Kestrel::AddressableAssets
