#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

namespace Kestrel {

// Cancellation, main thread only.
//
// A CancellationTokenSource owns one cancellation state; its CancellationTokens are cheap shared
// handles to it and stay valid after the source is gone. Cancel() runs every callback registered
// on the state synchronously, before it returns, in the order they were registered (a linked
// source's own callbacks run at the place where it was linked). A callback registered on a token
// that is already cancelled runs at once, inside Register. A callback that throws is logged and
// the others still run; Cancel never throws, so owners can cancel in their destructors.
//
// Dispose() (and destroying the source) does not cancel: it unlinks a linked source from its
// parents, and a disposed source ignores Cancel(). Owners whose work must end with them cancel
// explicitly in their destructor, while the members their coroutines use are still alive.

class CancellationToken;
class CancellationTokenRegistration;

namespace Detail {

// A callback on a token's list. The async layer's waits embed one, so that waiting with a token
// allocates nothing. The list is a ring through its state, so a node leaves it without the state.
struct CancellationCallbackNode {
    CancellationCallbackNode* prev = nullptr;
    // Null while not on a list.
    CancellationCallbackNode* next = nullptr;
    void (*invoke)(CancellationCallbackNode& node) noexcept = nullptr;
    void* context = nullptr;

    bool IsLinked() const noexcept { return next != nullptr; }
    // Does nothing for a node that is not on a list.
    void Unlink() noexcept {
        if (next != nullptr) {
            prev->next = next;
            next->prev = prev;
            next = nullptr;
        }
    }
};

class CancellationState {
public:
    CancellationState() noexcept { callbacks_.prev = callbacks_.next = &callbacks_; }
    CancellationState(const CancellationState&) = delete;
    CancellationState& operator=(const CancellationState&) = delete;

    void AddRef() noexcept { ++refs_; }
    void Release() noexcept {
        if (--refs_ == 0) {
            Destroy();
        }
    }

    bool IsCancellationRequested() const noexcept { return canceled_; }
    bool IsDisposed() const noexcept { return disposed_; }

    // Joins `node`; false (not joined) when the state is already cancelled.
    bool TryRegister(CancellationCallbackNode& node) noexcept {
        if (canceled_) {
            return false;
        }
        Join(node);
        return true;
    }
    // Joins `node` to a state known not to be cancelled.
    void Join(CancellationCallbackNode& node) noexcept {
        node.next = &callbacks_;
        node.prev = callbacks_.prev;
        callbacks_.prev->next = &node;
        callbacks_.prev = &node;
    }
    static void Unregister(CancellationCallbackNode& node) noexcept { node.Unlink(); }

    void Cancel() noexcept;
    void Dispose() noexcept;
    // Follows the parents: cancelled as soon as one of them is (at once if one already is).
    void LinkTo(std::span<const CancellationToken> parents);

private:
    struct Link {
        CancellationCallbackNode node;
        CancellationState* parent = nullptr;
    };

    ~CancellationState() = default;
    void Destroy() noexcept;
    void Unlink() noexcept;
    static void OnParentCanceled(CancellationCallbackNode& node) noexcept;

    std::uint32_t refs_ = 0;
    bool canceled_ = false;
    bool disposed_ = false;
    // The ring's own node: callbacks_.next is the first callback, callbacks_.prev the last.
    CancellationCallbackNode callbacks_;
    std::unique_ptr<Link[]> links_;
    std::size_t linkCount_ = 0;
};

}  // namespace Detail

// Tells work that it should end. The default token can never be cancelled.
class CancellationToken {
public:
    CancellationToken() noexcept = default;
    // Copies and moves are inline: waits take their token by value on every wait.
    CancellationToken(const CancellationToken& other) noexcept : CancellationToken(other.state_) {}
    CancellationToken(CancellationToken&& other) noexcept : state_(other.state_) { other.state_ = nullptr; }
    CancellationToken& operator=(const CancellationToken& other) noexcept {
        if (other.state_ != nullptr) {
            other.state_->AddRef();
        }
        if (state_ != nullptr) {
            state_->Release();
        }
        state_ = other.state_;
        return *this;
    }
    CancellationToken& operator=(CancellationToken&& other) noexcept {
        if (this != &other) {
            if (state_ != nullptr) {
                state_->Release();
            }
            state_ = other.state_;
            other.state_ = nullptr;
        }
        return *this;
    }
    ~CancellationToken() {
        if (state_ != nullptr) {
            state_->Release();
        }
    }

    static CancellationToken None() noexcept { return {}; }

    bool CanBeCanceled() const noexcept { return state_ != nullptr; }
    bool IsCancellationRequested() const noexcept {
        return state_ != nullptr && state_->IsCancellationRequested();
    }
    // Throws OperationCanceledException carrying this token when it is cancelled.
    void ThrowIfCancellationRequested() const;

    // Runs `callback` when the token is cancelled (at once when it already is). The registration
    // keeps the callback registered until it is disposed or destroyed, so keep it for as long as
    // the callback should be able to run.
    [[nodiscard]] CancellationTokenRegistration Register(std::function<void()> callback) const;

    // Tokens of the same source are equal; so are two tokens that can never be cancelled.
    friend bool operator==(const CancellationToken& a, const CancellationToken& b) noexcept {
        return a.state_ == b.state_;
    }

    // For the async layer: joins a node embedded in a wait; false when the token can never be
    // cancelled or already is (then nothing is joined).
    bool TryRegister(Detail::CancellationCallbackNode& node) const noexcept {
        return state_ != nullptr && state_->TryRegister(node);
    }
    // TryRegister on a token just found not to be cancelled (nothing can have cancelled it since).
    void RegisterUncancelled(Detail::CancellationCallbackNode& node) const noexcept {
        if (state_ != nullptr) {
            state_->Join(node);
        }
    }
    // Takes the node off the token it joined (nothing when it is on none).
    void Unregister(Detail::CancellationCallbackNode& node) const noexcept { node.Unlink(); }

private:
    friend class CancellationTokenSource;
    friend class Detail::CancellationState;
    explicit CancellationToken(Detail::CancellationState* state) noexcept : state_(state) {
        if (state_ != nullptr) {
            state_->AddRef();
        }
    }

    Detail::CancellationState* state_ = nullptr;
};

// A callback registered on a token. Disposing it (or destroying it) takes the callback off the
// token; doing so while the callback runs, or after it ran, is harmless.
class [[nodiscard]] CancellationTokenRegistration {
public:
    CancellationTokenRegistration() noexcept = default;
    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;
    ~CancellationTokenRegistration() { Dispose(); }

    void Dispose() noexcept;

private:
    friend class CancellationToken;
    struct Entry;
    CancellationTokenRegistration(CancellationToken token, Entry* entry) noexcept;

    CancellationToken token_;
    Entry* entry_ = nullptr;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&& other) noexcept;
    // Disposes the source held before.
    CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    ~CancellationTokenSource();

    // A source that is cancelled when any of the tokens is (at once when one already is), or by
    // its own Cancel(). Tokens that can never be cancelled are ignored.
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& token);
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& first,
                                                           const CancellationToken& second);
    static CancellationTokenSource CreateLinkedTokenSource(std::span<const CancellationToken> tokens);
    static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);

    // The token of a moved-from source can never be cancelled.
    CancellationToken Token() const noexcept;
    bool IsCancellationRequested() const noexcept {
        return state_ != nullptr && state_->IsCancellationRequested();
    }
    bool IsDisposed() const noexcept { return state_ == nullptr || state_->IsDisposed(); }

    // Does nothing when already cancelled or disposed.
    void Cancel() noexcept;
    void Dispose() noexcept;

private:
    Detail::CancellationState* state_;
};

}  // namespace Kestrel
