#pragma once

#include <cstdint>
#include <memory>

namespace Zym {

/// An intrusive, singly linked list that holds no count on its members.
template <class T>
class ListRaw {
public:
    T* head() const noexcept { return head_; }
    T* tail() const noexcept { return tail_; }
    static T* next(T const& member) noexcept { return member.listLink_; }
    std::uint32_t size() const noexcept { return size_; }
    bool empty() const noexcept { return head_ == nullptr; }
    /// The modification counter: 1 more for every link and every unlink.
    std::uint32_t version() const noexcept { return version_; }

    void pushFront(T& member) noexcept { insertAfter(nullptr, member); }
    void pushBack(T& member) noexcept { insertAfter(tail_, member); }

    /// Does nothing if `member` is not in the list.
    void remove(T const& member) noexcept {
        T* before = nullptr;
        for (T* at = head_; at != &member; before = at, at = at->listLink_)
            if (!at)
                return;
        linkAfter(before) = member.listLink_;
        if (tail_ == &member)
            tail_ = before;
        --size_;
        ++version_;
    }

    void deleteAll() noexcept {
        while (T* member = head_) {
            head_ = member->listLink_;
            member->listLink_ = nullptr;
        }
        tail_ = nullptr;
        size_ = 0;
        ++version_;
    }

private:
    T*& linkAfter(T* member) noexcept { return member ? member->listLink_ : head_; }

    void insertAfter(T* before, T& member) noexcept {
        member.listLink_ = linkAfter(before);
        linkAfter(before) = &member;
        if (tail_ == before)
            tail_ = &member;
        ++size_;
        ++version_;
    }

    std::uint32_t version_ = 0;
    std::uint32_t size_ = 0;
    T* head_ = nullptr;
    T* tail_ = nullptr;
};

/// Walks a copy of a `ListRaw` of counted objects, holding each until it has been passed. A member
/// that nobody else holds is passed over: it has been released during the walk, or it is still
/// being constructed or already being destroyed.
template <class T>
class SnapshotIterator {
public:
    /// A snapshot of up to this many members allocates nothing.
    static constexpr std::uint32_t inlineRoom = 8;

    // Left to itself, the compiler inlines these two only for the types with few attributes.
    [[gnu::always_inline]] explicit SnapshotIterator(ListRaw<T> const& list) {
        if (list.size() > inlineRoom) [[unlikely]] {
            spilled_ = std::make_unique<T*[]>(list.size());
            at_ = spilled_.get();
        }
        end_ = at_;
        for (T* member = list.head(); member; member = list.next(*member)) {
            if (member->references() != 0) [[likely]] {
                member->referencesInc();
                *end_++ = member;
            }
        }
    }
    SnapshotIterator(SnapshotIterator const&) = delete;
    SnapshotIterator& operator=(SnapshotIterator const&) = delete;
    [[gnu::always_inline]] ~SnapshotIterator() {
        while (at_ != end_)
            (*at_++)->referencesDec();
    }

    explicit operator bool() const noexcept { return at_ != end_; }
    T& operator*() const noexcept { return **at_; }
    SnapshotIterator& operator++() noexcept {
        do
            (*at_++)->referencesDec();
        while (at_ != end_ && (*at_)->references() == 1);
        return *this;
    }

private:
    T* inline_[inlineRoom];
    std::unique_ptr<T*[]> spilled_;
    T** at_ = inline_;
    T** end_;
};

} // namespace Zym
