#pragma once

namespace Cobbleton::App {

// The whole local save and the backend's copy of it.
class ISnapshotService {
public:
    virtual ~ISnapshotService() = default;
    // Fetches the backend's snapshot, requests a reload and makes it the local save (fire and forget).
    virtual void Load() = 0;
    // Writes the cached chunks, takes the snapshot of the local save and queues its upload.
    virtual void Save() = 0;
};

}  // namespace Cobbleton::App
