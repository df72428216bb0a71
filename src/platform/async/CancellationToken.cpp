/*
 * Carries a cancel request from a source to the callbacks registered through its tokens, which
 * share one reference-counted state. Callbacks are nodes of an intrusive list in that state;
 * Cancel takes them off one at a time and runs them synchronously, before it returns. A linked
 * source puts nodes of its own in its parents' lists, so a parent's cancel runs the child's Cancel
 * the same way. Disposing a state runs no callbacks: it blocks later cancels and detaches the
 * state from its parents.
 */
#include "platform/async/CancellationToken.h"

#include <cstddef>
#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "platform/async/FramePool.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/engine/Debug.h"

namespace Kestrel {

namespace Detail {

void CancellationState::Destroy() noexcept {
    // Has to come before the memory goes, because the parents' lists still point at nodes this
    // state owns.
    Unlink();
    // Made in the frames' pool (CancellationTokenSource's constructor): a source made per hit or
    // per wait reuses a block.
    this->~CancellationState();
    FramePool::Free(this, sizeof(CancellationState));
}

void CancellationState::Cancel() noexcept {
    if (canceled_ || disposed_) {
        return;
    }
    // Set before any callback runs, so a callback that calls Cancel again returns at the check
    // above.
    canceled_ = true;
    // A callback may drop the last token or source of this state.
    AddRef();
    Unlink();
    // The head is read afresh each round because a callback may unregister other nodes. A node
    // leaves the list before its call and is not touched after it, so the callback may free it.
    while (callbacks_.next != &callbacks_) {
        CancellationCallbackNode* node = callbacks_.next;
        node->Unlink();
        node->invoke(*node);
    }
    Release();
}

void CancellationState::Dispose() noexcept {
    disposed_ = true;
    Unlink();
}

void CancellationState::LinkTo(std::span<const CancellationToken> parents) {
    std::size_t count = 0;
    for (const auto& parent : parents) {
        if (parent.IsCancellationRequested()) {
            // One canceled parent is enough: this state starts out canceled and links to no
            // parent.
            Cancel();
            return;
        }
        count += parent.CanBeCanceled() ? 1 : 0;
    }
    // Allocated once at full size, because the parents' lists keep the nodes' addresses and a
    // growing array would move them. With three parents of which one cannot be canceled, count is
    // 2 and slots 0 and 1 are filled.
    links_ = std::make_unique<Link[]>(count);
    for (const auto& parent : parents) {
        if (!parent.CanBeCanceled()) {
            continue;
        }
        Link& link = links_[linkCount_++];
        link.node.invoke = &OnParentCanceled;
        link.node.context = this;
        link.parent = parent.state_;
        // Keeps the parent alive while its list holds this node; Unlink gives the reference back.
        link.parent->AddRef();
        link.parent->TryRegister(link.node);
    }
}

void CancellationState::OnParentCanceled(CancellationCallbackNode& node) noexcept {
    static_cast<CancellationState*>(node.context)->Cancel();
}

void CancellationState::Unlink() noexcept {
    // Both members are emptied before any parent is released, so a repeated call finds no links.
    const std::size_t count = std::exchange(linkCount_, 0);
    auto links = std::move(links_);
    for (std::size_t i = 0; i < count; ++i) {
        // The node must leave the list before the reference that keeps the parent alive is
        // dropped. After a parent's cancel the node is already out of the list when it gets here.
        CancellationState::Unregister(links[i].node);
        links[i].parent->Release();
    }
}

}  // namespace Detail

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw OperationCanceledException(*this);
    }
}

struct CancellationTokenRegistration::Entry : Detail::CancellationCallbackNode {
    std::function<void()> callback;

    static void* operator new(std::size_t size) { return Detail::FramePool::Allocate(size); }
    static void operator delete(void* entry, std::size_t size) noexcept {
        Detail::FramePool::Free(entry, size);
    }

    static void Invoke(Detail::CancellationCallbackNode& node) noexcept {
        // Moved out first: the callback may dispose its own registration, which frees the entry.
        auto callback = std::move(static_cast<Entry&>(node).callback);
        // An exception leaving this noexcept function would end the program; logging it lets
        // Cancel go on to the next callback.
        try {
            callback();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }
};

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (state_ == nullptr || !callback) {
        return {};
    }
    // The callback runs before Register returns, and the empty registration has nothing to undo.
    if (state_->IsCancellationRequested()) {
        try {
            callback();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
        return {};
    }
    auto* entry = new CancellationTokenRegistration::Entry();
    entry->invoke = &CancellationTokenRegistration::Entry::Invoke;
    entry->callback = std::move(callback);
    state_->TryRegister(*entry);
    return CancellationTokenRegistration(*this, entry);
}

CancellationTokenRegistration::CancellationTokenRegistration(CancellationToken token, Entry* entry) noexcept
    : token_(std::move(token)), entry_(entry) {}

CancellationTokenRegistration::CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
    : token_(std::move(other.token_)), entry_(std::exchange(other.entry_, nullptr)) {}

CancellationTokenRegistration& CancellationTokenRegistration::operator=(
    CancellationTokenRegistration&& other) noexcept {
    if (this != &other) {
        // Otherwise the entry held so far would stay in its list and never be freed.
        Dispose();
        token_ = std::move(other.token_);
        entry_ = std::exchange(other.entry_, nullptr);
    }
    return *this;
}

void CancellationTokenRegistration::Dispose() noexcept {
    if (Entry* entry = std::exchange(entry_, nullptr)) {
        // Needs the token, which is therefore reset only at the end.
        token_.Unregister(*entry);
        delete entry;
    }
    token_ = CancellationToken();
}

CancellationTokenSource::CancellationTokenSource()
    : state_(new (Detail::FramePool::Allocate(sizeof(Detail::CancellationState)))
                 Detail::CancellationState()) {
    state_->AddRef();
}

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : state_(std::exchange(other.state_, nullptr)) {}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
    if (this != &other) {
        Dispose();
        if (state_ != nullptr) {
            state_->Release();
        }
        state_ = std::exchange(other.state_, nullptr);
    }
    return *this;
}

CancellationTokenSource::~CancellationTokenSource() {
    if (state_ != nullptr) {
        // Tokens can keep the state alive beyond its source, so it is detached from its parents
        // here and not left to Destroy.
        state_->Dispose();
        state_->Release();
    }
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const CancellationToken& token) {
    return CreateLinkedTokenSource(std::span<const CancellationToken>(&token, 1));
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const CancellationToken& first,
                                                                         const CancellationToken& second) {
    const CancellationToken tokens[] = {first, second};
    return CreateLinkedTokenSource(std::span<const CancellationToken>(tokens));
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(
    std::span<const CancellationToken> tokens) {
    CancellationTokenSource source;
    // LinkTo takes its own references to the parents, so the span only has to last for this call.
    source.state_->LinkTo(tokens);
    return source;
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(
    std::initializer_list<CancellationToken> tokens) {
    return CreateLinkedTokenSource(std::span<const CancellationToken>(tokens.begin(), tokens.size()));
}

CancellationToken CancellationTokenSource::Token() const noexcept {
    return CancellationToken(state_);
}

void CancellationTokenSource::Cancel() noexcept {
    if (state_ != nullptr) {
        state_->Cancel();
    }
}

void CancellationTokenSource::Dispose() noexcept {
    if (state_ != nullptr) {
        state_->Dispose();
    }
}

}  // namespace Kestrel
