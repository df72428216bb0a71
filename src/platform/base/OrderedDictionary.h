/*
 * Finds entries by hash but enumerates them by slot index, so hashing has no say in the order.
 * Lookups and erasures by key walk one bucket's chain of slot indices; additions go through
 * try_emplace, which calls Insert only after the key was found absent. A slot's next field serves
 * either a bucket chain or the free list, so a slot must leave one before it joins the other.
 * Iterators hold a slot index and step over erased slots.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Kestrel {

// A hash map that enumerates its entries in the order the game's saved data and several systems
// were written against: the order of insertion, except that an entry added after removals takes the
// slot freed most recently (so erasing "b" from a, b, c and adding "d" enumerates a, d, c). Entries
// live in one array of slots, with a free list through the erased ones and chains of slot indices per
// bucket; the array only grows, and growing keeps the slots in place, so the order survives it.
//
// References to values stay valid until the entry is erased or the array grows (like a vector).
// Equality compares contents, not order.
template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class OrderedDictionary {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using size_type = std::size_t;

private:
    // Marks an empty bucket, the end of a chain and an empty free list; zero could not, being a
    // real slot index.
    static constexpr std::int32_t None = -1;

    struct Slot {
        // Empty means erased. The key is const, so a pair is never assigned over: it is built in
        // place and reset.
        std::optional<value_type> entry;
        // Kept so that Rehash need not hash keys again and a lookup compares keys only when the
        // full hashes agree.
        std::size_t hash = 0;
        // The next slot of the same bucket, or of the free list for an erased slot.
        std::int32_t next = None;
    };

    template <bool Const>
    class Iter {
        using Owner = std::conditional_t<Const, const OrderedDictionary, OrderedDictionary>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = OrderedDictionary::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;

        Iter() = default;
        // Moves on to the first occupied slot at or after index: with slots 0 and 1 erased,
        // begin() stands at 2.
        Iter(Owner* owner, std::size_t index) : owner_(owner), index_(index) { Skip(); }
        operator Iter<true>() const { return Iter<true>(owner_, index_); }

        reference operator*() const { return *owner_->slots_[index_].entry; }
        pointer operator->() const { return &*owner_->slots_[index_].entry; }
        Iter& operator++() {
            ++index_;
            Skip();
            return *this;
        }
        Iter operator++(int) {
            Iter before = *this;
            ++*this;
            return before;
        }
        // Compares positions only, so both iterators must belong to the same dictionary.
        friend bool operator==(const Iter& a, const Iter& b) { return a.index_ == b.index_; }

    private:
        friend class OrderedDictionary;
        // Stops at slots_.size(), the index end() holds, so the loop ends properly even when the
        // last slots are erased. The null test covers a default-constructed iterator.
        void Skip() {
            while (owner_ != nullptr && index_ < owner_->slots_.size() && !owner_->slots_[index_].entry) {
                ++index_;
            }
        }
        Owner* owner_ = nullptr;
        std::size_t index_ = 0;
    };

public:
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    OrderedDictionary() = default;
    OrderedDictionary(std::initializer_list<value_type> values) {
        // For a repeated key the last value wins but the first place stays: {a,1}, {b,2}, {a,3}
        // enumerates a=3, b=2.
        for (const auto& [key, value] : values) {
            insert_or_assign(key, value);
        }
    }

    size_type size() const { return slots_.size() - freeCount_; }
    bool empty() const { return size() == 0; }
    void reserve(size_type count) {
        slots_.reserve(count);
        // Insert rehashes once slots outnumber buckets, so both arrays need the room.
        if (count > buckets_.size()) {
            Rehash(count);
        }
    }
    // The free list indexes the slots, so it must be reset with them. With no buckets left,
    // lookups end at once and the next addition starts again with 8.
    void clear() {
        slots_.clear();
        buckets_.clear();
        freeList_ = None;
        freeCount_ = 0;
    }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, slots_.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, slots_.size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    template <class Q>
    iterator find(const Q& key) {
        const std::int32_t at = Locate(key, hash_(key));
        return at == None ? end() : iterator(this, static_cast<std::size_t>(at));
    }
    template <class Q>
    const_iterator find(const Q& key) const {
        const std::int32_t at = Locate(key, hash_(key));
        return at == None ? end() : const_iterator(this, static_cast<std::size_t>(at));
    }
    template <class Q>
    bool contains(const Q& key) const {
        return Locate(key, hash_(key)) != None;
    }
    template <class Q>
    size_type count(const Q& key) const {
        return contains(key) ? 1 : 0;
    }

    V& at(const K& key) {
        const std::int32_t found = Locate(key, hash_(key));
        if (found == None) {
            throw std::out_of_range("OrderedDictionary::at: no such key");
        }
        return slots_[static_cast<std::size_t>(found)].entry->second;
    }
    // The cast is sound because the other overload only reads, and the result is const again here.
    const V& at(const K& key) const { return const_cast<OrderedDictionary&>(*this).at(key); }

    // An absent key is added with a value-initialised value, so merely reading a missing int
    // yields 0 and enlarges the dictionary.
    V& operator[](const K& key) { return try_emplace(key).first->second; }

    // Adds the entry when the key is absent; an existing entry keeps its value and its place.
    template <class... Args>
    std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
        const std::size_t hash = hash_(key);
        if (const std::int32_t found = Locate(key, hash); found != None) {
            return {iterator(this, static_cast<std::size_t>(found)), false};
        }
        const std::size_t at = Insert(hash, key, std::forward<Args>(args)...);
        return {iterator(this, at), true};
    }
    template <class M>
    std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
        auto [it, added] = try_emplace(key, std::forward<M>(value));
        if (!added) {
            // Forwarding a second time is fine: try_emplace leaves its arguments untouched when
            // the key already exists.
            it->second = std::forward<M>(value);
        }
        return {it, added};
    }
    std::pair<iterator, bool> insert(const value_type& value) {
        return try_emplace(value.first, value.second);
    }
    template <class... Args>
    std::pair<iterator, bool> emplace(const K& key, Args&&... args) {
        return try_emplace(key, std::forward<Args>(args)...);
    }

    // Erasing frees the slot; the next entry added takes it.
    template <class Q>
    size_type erase(const Q& key) {
        if (buckets_.empty()) {
            return 0;
        }
        const std::size_t hash = hash_(key);
        // Points at the index that leads to the current slot, be it the bucket head or the
        // previous slot's next, so unlinking is the same for both.
        std::int32_t* link = &buckets_[hash % buckets_.size()];
        while (*link != None) {
            Slot& slot = slots_[static_cast<std::size_t>(*link)];
            if (slot.hash == hash && equal_(slot.entry->first, key)) {
                const std::int32_t freed = *link;
                *link = slot.next;
                slot.entry.reset();
                // The free list is last in, first out: erasing b then c from a, b, c, d and adding
                // e then f enumerates a, f, e, d.
                slot.next = freeList_;
                freeList_ = freed;
                ++freeCount_;
                return 1;
            }
            link = &slot.next;
        }
        return 0;
    }
    iterator erase(const_iterator position) {
        const std::size_t index = position.index_;
        // This key lives in the slot being erased; it is last read in the comparison, before the
        // entry is reset.
        erase(slots_[index].entry->first);
        // Erasing shifts no slots, so the next entry lies at a higher index, and the constructor
        // skips any gap.
        return iterator(this, index + 1);
    }

    friend bool operator==(const OrderedDictionary& a, const OrderedDictionary& b) {
        if (a.size() != b.size()) {
            return false;
        }
        // Keys are unique and the sizes match, so finding each entry of a in b is enough.
        for (const auto& [key, value] : a) {
            const auto other = b.find(key);
            if (other == b.end() || !(other->second == value)) {
                return false;
            }
        }
        return true;
    }

private:
    template <class Q>
    std::int32_t Locate(const Q& key, std::size_t hash) const {
        // Also keeps the modulo below from dividing by zero.
        if (buckets_.empty()) {
            return None;
        }
        for (std::int32_t at = buckets_[hash % buckets_.size()]; at != None;) {
            const Slot& slot = slots_[static_cast<std::size_t>(at)];
            if (slot.hash == hash && equal_(slot.entry->first, key)) {
                return at;
            }
            at = slot.next;
        }
        return None;
    }

    // The key must be absent, since no check for duplicates is made here, and hash must be its
    // hash.
    template <class... Args>
    std::size_t Insert(std::size_t hash, const K& key, Args&&... args) {
        std::size_t at;
        // A reused slot was already counted against the buckets, so this branch needs no rehash.
        if (freeList_ != None) {
            at = static_cast<std::size_t>(freeList_);
            freeList_ = slots_[at].next;
            --freeCount_;
        } else {
            // Keeps at least one bucket per slot: the ninth slot finds 8 buckets and doubles them
            // to 16.
            if (slots_.size() + 1 > buckets_.size()) {
                Rehash(buckets_.empty() ? 8 : buckets_.size() * 2);
            }
            at = slots_.size();
            slots_.emplace_back();
        }
        Slot& slot = slots_[at];
        slot.entry.emplace(std::piecewise_construct, std::forward_as_tuple(key),
                           std::forward_as_tuple(std::forward<Args>(args)...));
        slot.hash = hash;
        // Chosen only now, because a rehash above changes which bucket the hash falls in.
        std::int32_t& head = buckets_[hash % buckets_.size()];
        slot.next = head;
        head = static_cast<std::int32_t>(at);
        return at;
    }

    void Rehash(std::size_t bucketCount) {
        buckets_.assign(bucketCount, None);
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            Slot& slot = slots_[i];
            // An erased slot's next is a free list link, which relinking would destroy.
            if (!slot.entry) {
                continue;
            }
            std::int32_t& head = buckets_[slot.hash % bucketCount];
            slot.next = head;
            head = static_cast<std::int32_t>(i);
        }
    }

    std::vector<Slot> slots_;
    std::vector<std::int32_t> buckets_;
    std::int32_t freeList_ = None;
    // Length of the free list; size() subtracts it, so 5 slots with 2 erased count as 3 entries.
    std::size_t freeCount_ = 0;
    [[no_unique_address]] Hash hash_;
    [[no_unique_address]] KeyEqual equal_;
};

}  // namespace Kestrel
