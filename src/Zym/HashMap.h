#pragma once

#include <Zym/HashMapGeneric.h>

#include <compare>
#include <concepts>
#include <iterator>
#include <type_traits>
#include <utility>

namespace Zym {

/// A number hashes to itself; any other key has a `hash()`.
template <class Key>
std::uint32_t hashOf(Key const& key) noexcept {
    if constexpr (std::integral<Key>)
        return key;
    else
        return key.hash();
}

/// The member table of the maps of `Member`s, which have a `fwkKey()` and a `zymBucketLink`.
template <class Member, class Key>
struct HashMapVTable {
    static Member& cast(PtrInterface& member) noexcept { return static_cast<Member&>(member); }

    static constexpr HashMapGeneric::MemberTable table{
        .reversedHash = [](PtrInterface& m) { return bitReverse(hashOf(cast(m).fwkKey())); },
        .compareKey = [](PtrInterface& m, void const* key) -> std::weak_ordering {
            return cast(m).fwkKey() <=> *static_cast<Key const*>(key);
        },
        .compare = [](PtrInterface& a, PtrInterface& b) -> std::weak_ordering {
            return cast(a).fwkKey() <=> cast(b).fwkKey();
        },
        .link = [](PtrInterface& m) -> BucketLink& { return cast(m).zymBucketLink; },
        .onLinkSet =
            []([[maybe_unused]] PtrInterface& m) {
                if constexpr (requires(Member & entity) { entity.zymCountRelinking(); })
                    cast(m).zymCountRelinking();
            },
    };
};

/// The typed form of `HashMapGeneric`. `Member` is what the map holds: the `Value` itself, or an
/// entry whose `value()` gives it. A range-for yields key and value, in hash order:
///
///     for (auto const& [name, slot] : config->slotConfig())
template <class Member, class Key, class Value = Member>
class HashMap : public HashMapGeneric {
public:
    using MemberType = Member;
    using KeyType = Key;
    using ValueType = Value;

    class IteratorConst;
    using Iterator = IteratorConst;

    HashMap() noexcept : HashMapGeneric(HashMapVTable<Member, Key>::table, initialBuckets) {}

    /// The member with that key, or null. Keys are read through the members' const accessors by the
    /// first form, and through their counting ones by the second.
    Member* find(Key const& key) const noexcept { return search<Member const>(key); }
    Member* find(Key const& key) noexcept { return search<Member>(key); }

    /// How many members are in the bucket of `key`. It takes a few steps at most: a chain without
    /// an index is short.
    std::size_t bucketLength(Key const& key) const noexcept {
        if (empty())
            return 0;
        auto const reversedHash = bitReverse(hashOf(key));
        if (hasIndex()) [[unlikely]]
            return bucketLengthG(reversedHash);
        std::size_t length = 0;
        for (auto* member = head(bucketOf(reversedHash)); member; member = nextOf(*member))
            ++length;
        return length;
    }

    /// Raises `NameInUseException` if the member's key is taken.
    void newMember(Ptr<Member> const& member) {
        auto const& key = member->fwkKey();
        newMemberG(member.get(), &key);
    }

    static auto valueOf(Member& member) {
        if constexpr (std::same_as<Member, Value>)
            return Ptr<Value>(&member);
        else
            return member.value();
    }

    IteratorConst begin() const { return IteratorConst(*this); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    static constexpr std::uint32_t initialBuckets = 4;

    template <class ReadAs>
    static std::weak_ordering compareAs(PtrInterface& member, void const* key) {
        return static_cast<ReadAs&>(static_cast<Member&>(member)).fwkKey() <=>
               *static_cast<Key const*>(key);
    }

    /// Where a search for `key` starts: the head of its bucket, or what an index finds. The walk
    /// that follows stays small enough to be inlined into every caller, whose branches are then
    /// predicted apart.
    template <class ReadAs>
    Member* firstBeside(Key const& key) const noexcept {
        if (empty())
            return nullptr;
        auto const reversedHash = bitReverse(hashOf(key));
        if (hasIndex()) [[unlikely]]
            return static_cast<Member*>(findG(&key, reversedHash, &compareAs<ReadAs>));
        return static_cast<Member*>(head(bucketOf(reversedHash)));
    }

    template <class ReadAs>
    Member* search(Key const& key) const noexcept {
        auto* member = firstBeside<ReadAs>(key);
        while (member && !(static_cast<ReadAs*>(member)->fwkKey() == key))
            member = nextOf(*member);
        return member;
    }

    static Member* nextOf(PtrInterface& member) noexcept {
        return static_cast<Member*>(static_cast<Member&>(member).zymBucketLink.next());
    }
};

/// Holds its current member, so the map may change between two steps, and that member may be
/// removed: the next step goes on with what follows its key. The map must outlive the iterator.
template <class Member, class Key, class Value>
class HashMap<Member, Key, Value>::IteratorConst {
public:
    /// At the end.
    IteratorConst() noexcept = default;
    /// At the first member.
    explicit IteratorConst(HashMap const& map) : map_(&map) { moveTo(map.findNextG({}, &bucket_)); }
    /// At the member with `key`, or else at the first one that follows that key.
    IteratorConst(HashMap const& map, Key const& key) : map_(&map) {
        moveTo(map.startAtHash(&key, bitReverse(hashOf(key)), &bucket_));
    }

    explicit operator bool() const noexcept { return member_ != nullptr; }
    bool operator==(std::default_sentinel_t) const noexcept { return !member_; }

    /// Null at the end.
    Ptr<Member> const& member() const noexcept { return member_; }
    /// -1 at the end.
    int bucket() const noexcept { return bucket_; }
    Key key() const { return std::as_const(*member_).fwkKey(); }
    auto value() const { return valueOf(*member_); }
    auto operator*() const { return std::pair(key(), value()); }

    /// Does nothing at the end.
    IteratorConst& operator++() {
        if (!member_)
            return *this;
        if (seenVersion_ != map_->version())
            moveTo(map_->findNextG(member_.get(), &bucket_));
        else if (auto* next = member_->zymBucketLink.next())
            moveTo(next);
        else
            moveTo(map_->findNextBucket(&bucket_));
        return *this;
    }

private:
    void moveTo(PtrInterface* member) noexcept {
        seenVersion_ = map_->version(); // First: releasing the old member may change the map.
        member_ = static_cast<Member*>(member);
    }

    std::uint32_t seenVersion_ = 0;
    int bucket_ = -1;
    HashMap const* map_ = nullptr;
    Ptr<Member> member_;
};

} // namespace Zym
