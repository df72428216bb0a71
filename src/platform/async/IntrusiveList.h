#pragma once

namespace Kestrel::Detail {

// A link threaded through the object that waits, so that joining and leaving a list allocates
// nothing and a node can leave from anywhere in constant time.
struct IntrusiveListNode {
    IntrusiveListNode* prev = nullptr;
    IntrusiveListNode* next = nullptr;
    bool linked = false;
};

// A list of nodes of type Node (derived from IntrusiveListNode); it never owns them. A node is in
// at most one list at a time.
template <class Node>
class IntrusiveList {
public:
    bool Empty() const noexcept { return head_ == nullptr; }

    void PushBack(Node& node) noexcept {
        IntrusiveListNode& link = node;
        link.prev = tail_;
        link.next = nullptr;
        link.linked = true;
        if (tail_ != nullptr) {
            tail_->next = &link;
        } else {
            head_ = &link;
        }
        tail_ = &link;
    }

    // Does nothing for a node that is not linked.
    void Remove(Node& node) noexcept {
        IntrusiveListNode& link = node;
        if (!link.linked) {
            return;
        }
        if (link.prev != nullptr) {
            link.prev->next = link.next;
        } else {
            head_ = link.next;
        }
        if (link.next != nullptr) {
            link.next->prev = link.prev;
        } else {
            tail_ = link.prev;
        }
        link.prev = link.next = nullptr;
        link.linked = false;
    }

    // Unlinks and returns the first node, or null. Callers drain a list with it, so that nodes
    // may leave (or the remaining ones be unlinked) while an earlier one is being handled.
    Node* PopFront() noexcept {
        if (head_ == nullptr) {
            return nullptr;
        }
        Node* node = static_cast<Node*>(head_);
        Remove(*node);
        return node;
    }

private:
    IntrusiveListNode* head_ = nullptr;
    IntrusiveListNode* tail_ = nullptr;
};

}  // namespace Kestrel::Detail
