#pragma once

#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"

namespace Kestrel::Content {

enum class AsyncOperationStatus : std::uint8_t { None, Succeeded, Failed };

struct DownloadStatus {
    std::int64_t totalBytes = 0;
    std::int64_t downloadedBytes = 0;
    bool isDone = false;
    float Percent() const {
        if (totalBytes > 0) {
            return static_cast<float>(static_cast<double>(downloadedBytes) / static_cast<double>(totalBytes));
        }
        return isDone ? 1.0f : 0.0f;
    }
};

template <class T>
class AsyncOperationHandle;

class OperationRunner;

// One operation of the content system. Handles share it; it counts the references handed out and is
// destroyed (its work stopped, its result dropped, every handle invalid) when the last is released.
class AsyncOperationBase : public std::enable_shared_from_this<AsyncOperationBase> {
public:
    explicit AsyncOperationBase(std::string debugName) : debugName_(std::move(debugName)) {}
    virtual ~AsyncOperationBase() = default;
    AsyncOperationBase(const AsyncOperationBase&) = delete;
    AsyncOperationBase& operator=(const AsyncOperationBase&) = delete;

    const std::string& DebugName() const { return debugName_; }
    bool IsDone() const { return status_ != AsyncOperationStatus::None; }
    AsyncOperationStatus Status() const { return status_; }
    float PercentComplete() const { return IsDone() ? 1.0f : Progress(); }
    const std::exception_ptr& OperationException() const { return exception_; }
    const std::any& Result() const { return result_; }
    virtual DownloadStatus GetDownloadStatus() const { return DownloadStatus{0, 0, IsDone()}; }
    int ReferenceCount() const { return references_; }
    std::uint64_t Version() const { return version_; }
    bool IsDestroyed() const { return destroyed_; }

    // Operation side. Completing runs the completion handlers at once; a second completion is ignored.
    void Succeed(std::any result);
    void Fail(std::exception_ptr error, std::any result = {});
    // Called by the runner at the frame's Content slot while the operation is running.
    virtual void Update() {}

    // Handle side.
    void Acquire() { ++references_; }
    void Release();
    void OnCompleted(std::function<void(AsyncOperationHandle<void>)> handler);
    // The handle is released after the completion handlers ran.
    void SetAutoRelease(bool autoRelease) { autoRelease_ = autoRelease; }

    void AttachTo(OperationRunner* runner) { runner_ = runner; }

protected:
    virtual float Progress() const { return 0; }
    // Stops whatever the operation still does; called once, when it is destroyed.
    virtual void OnDestroy() {}

private:
    void Finish();
    void Destroy();

    std::string debugName_;
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    std::exception_ptr exception_;
    std::any result_;
    int references_ = 1;
    std::uint64_t version_ = 0;
    bool destroyed_ = false;
    bool autoRelease_ = false;
    Event<AsyncOperationHandle<void>> completed_;
    OperationRunner* runner_ = nullptr;
};

// A reference to an operation. Copies refer to the same operation without counting as a reference:
// each operation started hands out one reference, given back with Release (Acquire adds one).
template <>
class AsyncOperationHandle<void> {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<AsyncOperationBase> operation)
        : operation_(std::move(operation)), version_(operation_ ? operation_->Version() : 0) {}

    // False for an empty handle and once the operation was released for good.
    bool IsValid() const {
        return operation_ && !operation_->IsDestroyed() && operation_->Version() == version_;
    }
    // The accessors below throw InvalidOperationException on a handle that is not valid.
    bool IsDone() const { return Checked().IsDone(); }
    AsyncOperationStatus Status() const { return Checked().Status(); }
    float PercentComplete() const { return Checked().PercentComplete(); }
    std::exception_ptr OperationException() const { return Checked().OperationException(); }
    DownloadStatus GetDownloadStatus() const { return Checked().GetDownloadStatus(); }
    const std::any& Result() const { return Checked().Result(); }
    const std::string& DebugName() const { return Checked().DebugName(); }
    int ReferenceCount() const { return Checked().ReferenceCount(); }
    // Runs at completion, or at once when the operation is already done.
    void OnCompleted(std::function<void(AsyncOperationHandle<void>)> handler) const {
        Checked().OnCompleted(std::move(handler));
    }
    AsyncOperationHandle Acquire() const {
        Checked().Acquire();
        return *this;
    }
    // Gives back one reference; an invalid handle is reported to the engine log and ignored.
    void Release() const;

    template <class T>
    AsyncOperationHandle<T> Convert() const {
        return AsyncOperationHandle<T>(*this);
    }

    const std::shared_ptr<AsyncOperationBase>& Operation() const { return operation_; }
    friend bool operator==(const AsyncOperationHandle& a, const AsyncOperationHandle& b) {
        return a.operation_ == b.operation_ && a.version_ == b.version_;
    }

private:
    AsyncOperationBase& Checked() const;

    std::shared_ptr<AsyncOperationBase> operation_;
    std::uint64_t version_ = 0;
};

// A typed view of a handle: Result() is the operation's result as T.
template <class T>
class AsyncOperationHandle : public AsyncOperationHandle<void> {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(const AsyncOperationHandle<void>& untyped)
        : AsyncOperationHandle<void>(untyped) {}

    // Throws InvalidCastException when the operation has no result of type T (failed or not done).
    const T& Result() const;
    void OnCompleted(std::function<void(AsyncOperationHandle<T>)> handler) const {
        AsyncOperationHandle<void>::OnCompleted(
            [handler = std::move(handler)](AsyncOperationHandle<void> done) {
                handler(AsyncOperationHandle<T>(done));
            });
    }
};

[[noreturn]] void ThrowNoResult(const AsyncOperationHandle<void>& handle, const char* type);

template <class T>
const T& AsyncOperationHandle<T>::Result() const {
    const std::any& result = AsyncOperationHandle<void>::Result();
    const T* value = std::any_cast<T>(&result);
    if (value == nullptr) {
        ThrowNoResult(*this, typeid(T).name());
    }
    return *value;
}

// Keeps running operations and updates them at the frame's Content slot.
class OperationRunner {
public:
    OperationRunner() = default;
    // Operations still running are let go: they never finish, and their handles stay usable.
    ~OperationRunner() { Clear(); }
    OperationRunner(const OperationRunner&) = delete;
    OperationRunner& operator=(const OperationRunner&) = delete;

    void Clear();
    void Add(const std::shared_ptr<AsyncOperationBase>& operation);
    void Remove(AsyncOperationBase& operation);
    void UpdateAll();
    std::size_t RunningCount() const { return running_.size(); }

private:
    std::vector<std::shared_ptr<AsyncOperationBase>> running_;
    std::vector<std::shared_ptr<AsyncOperationBase>> updating_;
};

}  // namespace Kestrel::Content
