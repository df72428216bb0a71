#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Kestrel::Engine {

// The live members of one kind (enabled animators, playing sources...) in the order they joined,
// walked by the frame step. Members may leave or join while the list is walked: leaving clears the
// slot (compacted after the walk), joining appends (walked from the next pass). No allocation once
// the list has grown.
template <class T>
class LiveList {
public:
    void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) {
            items_.push_back(item);
        }
    }
    void Remove(T* item) {
        const auto at = std::find(items_.begin(), items_.end(), item);
        if (at == items_.end()) {
            return;
        }
        if (walking_ > 0) {
            *at = nullptr;
            dirty_ = true;
        } else {
            items_.erase(at);
        }
    }
    bool Contains(const T* item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }

    // Calls visit(T&) for every member present when the walk began and still present.
    template <class F>
    void ForEach(F&& visit) {
        ++walking_;
        const std::size_t count = items_.size();
        try {
            for (std::size_t i = 0; i < count; ++i) {
                if (T* item = items_[i]) {
                    visit(*item);
                }
            }
        } catch (...) {
            EndWalk();
            throw;
        }
        EndWalk();
    }

    // Members in order (null slots skipped by callers while a walk runs).
    const std::vector<T*>& Items() const { return items_; }
    std::size_t Size() const { return items_.size(); }

private:
    void EndWalk() {
        if (--walking_ == 0 && dirty_) {
            std::erase(items_, nullptr);
            dirty_ = false;
        }
    }

    std::vector<T*> items_;
    int walking_ = 0;
    bool dirty_ = false;
};

}  // namespace Kestrel::Engine
