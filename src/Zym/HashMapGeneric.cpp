#include <Zym/HashMapGeneric.h>

#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace Zym {

/// The members of one bucket, in the order of its chain. Each comes with its reversed hash, so that
/// only members of the same hash are looked at on the way.
class HashMapGeneric::Index {
public:
    explicit Index(MemberTable const& table) : members(Order{&table}) {}

    struct Entry {
        std::uint32_t reversedHash;
        PtrInterface* member;
    };
    /// The place that `locate` describes.
    template <class Precedes>
    struct Probe {
        std::uint32_t reversedHash;
        Precedes const& precedesAmongEqualHashes;
    };

    struct Order {
        using is_transparent = void;

        bool operator()(Entry const& a, Entry const& b) const noexcept {
            return a.reversedHash != b.reversedHash
                       ? a.reversedHash < b.reversedHash
                       : std::is_lt(table->compare(*a.member, *b.member));
        }
        /// Whether `entry` lies before the place.
        template <class Precedes>
        bool operator()(Entry const& entry, Probe<Precedes> const& place) const noexcept {
            return entry.reversedHash != place.reversedHash
                       ? entry.reversedHash < place.reversedHash
                       : place.precedesAmongEqualHashes(*entry.member);
        }

        MemberTable const* table;
    };

    using Members = std::set<Entry, Order>;

    Entry entryOf(PtrInterface& member) const noexcept {
        return {members.key_comp().table->reversedHash(member), &member};
    }
    /// The first member at or after the place that `locate` describes.
    template <class Precedes>
    Members::const_iterator lowerBound(std::uint32_t reversedHash,
                                       Precedes const& precedesAmongEqualHashes) const noexcept {
        return members.lower_bound(Probe<Precedes>{reversedHash, precedesAmongEqualHashes});
    }
    /// The member with a key, or the first after it, and whether a member has the key. `orderOf`
    /// tells how a member's key stands to the one sought. The answer is `hint` if that is right,
    /// which takes two comparisons at most; otherwise the search starts from the root.
    template <class OrderOf>
    std::pair<Members::const_iterator, bool> seek(std::optional<Members::const_iterator> hint,
                                                  std::uint32_t reversedHash,
                                                  OrderOf const& orderOf) const noexcept {
        auto const standing = [&](Members::const_iterator at) {
            return at == members.end() ? std::weak_ordering::greater
                   : at->reversedHash != reversedHash
                       ? std::weak_ordering(at->reversedHash <=> reversedHash)
                       : orderOf(*at->member);
        };
        if (hint) {
            auto const there = standing(*hint);
            if (std::is_eq(there))
                return {*hint, true};
            if (std::is_gt(there) &&
                (*hint == members.begin() || std::is_lt(standing(std::prev(*hint)))))
                return {*hint, false};
        }
        auto const at = lowerBound(
            reversedHash, [&](PtrInterface& member) { return std::is_lt(orderOf(member)); });
        return {at, std::is_eq(standing(at))};
    }
    Place placeAt(std::uint32_t bucket, Members::const_iterator at) const noexcept {
        return {bucket, at == members.begin() ? nullptr : std::prev(at)->member,
                at == members.end() ? nullptr : at->member};
    }

    Members members;
};

/// The indexes of a map's long chains, by bucket.
class HashMapGeneric::Crowd {
public:
    /// Where the last search or deletion in an index ended: at the member found, at the place of
    /// the key it missed, or where the member deleted was. A collection looks a key up before it
    /// inserts or deletes it, and a key deleted is often made again; the change then starts from
    /// here instead of searching again. Dropping an index, and growing, forget it, so that it never
    /// holds an iterator that has gone.
    struct Finger {
        Index const* index = nullptr;
        Index::Members::const_iterator at;

        bool isIn(Index const& of) const noexcept { return index == &of; }
        /// Where it is, if that is in `of`.
        std::optional<Index::Members::const_iterator> in(Index const& of) const noexcept {
            return isIn(of) ? std::optional(at) : std::nullopt;
        }
    };

    std::map<std::uint32_t, Index> indexes;
    Finger finger;
};

Ptr<PtrInterface>* HashMapGeneric::newHeads(std::uint32_t count) {
    static_assert(sizeof(Front) % alignof(Ptr<PtrInterface>) == 0);
    auto* const block = static_cast<std::byte*>(
        ::operator new (sizeof(Front) + std::size_t{count} * sizeof(Ptr<PtrInterface>)));
    ::new (block) Front();
    auto* const heads = reinterpret_cast<Ptr<PtrInterface>*>(block + sizeof(Front));
    std::uninitialized_value_construct_n(heads, count);
    return heads;
}

void HashMapGeneric::deleteHeads(Ptr<PtrInterface>* heads, std::uint32_t count) noexcept {
    std::destroy_n(heads, count);
    ::operator delete(&frontOf(heads));
}

HashMapGeneric::Index* HashMapGeneric::indexOf(std::uint32_t bucket) const noexcept {
    auto* const crowd = heads_ ? this->crowd() : nullptr;
    if (!crowd) [[likely]]
        return nullptr;
    auto const found = crowd->indexes.find(bucket);
    return found == crowd->indexes.end() ? nullptr : &found->second;
}

/// The place after all members with a lower hash, and after those of the same hash that precede.
template <class Precedes>
HashMapGeneric::Place HashMapGeneric::locate(std::uint32_t reversedHash,
                                             Precedes precedesAmongEqualHashes) const noexcept {
    auto const bucket = bucketOf(reversedHash);
    if (auto const* const index = indexOf(bucket)) [[unlikely]]
        return index->placeAt(bucket, index->lowerBound(reversedHash, precedesAmongEqualHashes));
    return walk(reversedHash, precedesAmongEqualHashes);
}

/// The same along the chain of a bucket that has no index.
template <class Precedes>
HashMapGeneric::Place HashMapGeneric::walk(std::uint32_t reversedHash,
                                           Precedes precedesAmongEqualHashes) const noexcept {
    auto const bucket = bucketOf(reversedHash);
    Place place{bucket, nullptr, heads_ ? head(bucket) : nullptr};
    for (; place.after; ++place.passed) {
        auto const hash = table_->reversedHash(*place.after);
        if (hash == reversedHash ? !precedesAmongEqualHashes(*place.after) : hash > reversedHash)
            break;
        place.before = std::exchange(place.after, table_->link(*place.after).next());
    }
    return place;
}

PtrInterface* HashMapGeneric::firstFrom(Place const& place, int* bucket) const noexcept {
    *bucket = static_cast<int>(place.bucket);
    return place.after ? place.after : findNextBucket(bucket);
}

Ptr<PtrInterface> HashMapGeneric::exchangeLink(PtrInterface& member,
                                               Ptr<PtrInterface> next) const noexcept {
    auto& link = table_->link(member).next_;
    if (link != next)
        table_->onLinkSet(member);
    return std::exchange(link, std::move(next));
}

Ptr<PtrInterface> HashMapGeneric::exchangeAt(Place const& place, Ptr<PtrInterface> next) noexcept {
    return place.before ? exchangeLink(*place.before, std::move(next))
                        : std::exchange(heads_[place.bucket], std::move(next));
}

/// Whether the chain of a place that a walk found holds `longestChain` members.
bool HashMapGeneric::isFull(Place const& place) const noexcept {
    auto length = place.passed;
    for (auto* member = place.after; member && length < longestChain;
         member = table_->link(*member).next())
        ++length;
    return length >= longestChain;
}

/// The members of a bucket's chain, counted up to one more than `longestChain`.
std::uint32_t HashMapGeneric::chainLength(std::uint32_t bucket) const noexcept {
    std::uint32_t length = 0;
    for (auto* member = head(bucket); member && length <= longestChain;
         member = table_->link(*member).next())
        ++length;
    return length;
}

void HashMapGeneric::newMemberG(PtrInterface* member, void const* key) {
    if (!heads_)
        heads_ = newHeads(buckets());
    else if (size_ >= buckets())
        grow();

    auto const reversedHash = table_->reversedHash(*member);
    if (auto* const index = indexOf(bucketOf(reversedHash))) [[unlikely]]
        return newIndexedMember(*index, *member, key, reversedHash);
    auto const place = walk(reversedHash, [&](PtrInterface& other) {
        return std::is_lt(table_->compareKey(other, key));
    });
    if (place.after && std::is_eq(table_->compareKey(*place.after, key)))
        throwKeyTaken();
    if (isFull(place)) [[unlikely]]
        indexBucket(place.bucket, *member);
    linkAt(place, *member);
}

/// The same in a bucket that has an index. The index takes the member before the chain does, since
/// it may fail to.
void HashMapGeneric::newIndexedMember(Index& index, PtrInterface& member, void const* key,
                                      std::uint32_t reversedHash) {
    auto& finger = crowd()->finger;
    auto const [at, taken] = index.seek(finger.in(index), reversedHash, [&](PtrInterface& other) {
        return table_->compareKey(other, key);
    });
    if (taken)
        throwKeyTaken();
    auto const place = index.placeAt(bucketOf(reversedHash), at);
    finger = {&index, index.members.insert(at, {reversedHash, &member})};
    linkAt(place, member);
}

void HashMapGeneric::throwKeyTaken() {
    throwNameInUseException("the collection already has a member with that key");
}

void HashMapGeneric::linkAt(Place const& place, PtrInterface& member) noexcept {
    exchangeLink(member, exchangeAt(place, &member));
    ++size_;
    ++version_;
}

/// Gives a bucket an index of its chain and of `newcomer`, which is about to join it.
void HashMapGeneric::indexBucket(std::uint32_t bucket, PtrInterface& newcomer) {
    auto& crowd = this->crowd();
    auto fresh = crowd ? nullptr : std::make_unique<Crowd>();
    auto& indexes = (crowd ? *crowd : *fresh).indexes;
    auto& index = indexes.try_emplace(bucket, *table_).first->second;
    try {
        index.members.insert(index.entryOf(newcomer));
        for (auto* member = head(bucket); member; member = table_->link(*member).next())
            index.members.insert(index.members.end(), index.entryOf(*member));
    } catch (...) {
        indexes.erase(bucket);
        throw;
    }
    if (fresh)
        crowd = fresh.release();
}

void HashMapGeneric::dropIndex(std::uint32_t bucket) noexcept {
    auto& crowd = this->crowd();
    crowd->finger = {};
    crowd->indexes.erase(bucket);
    if (crowd->indexes.empty())
        delete std::exchange(crowd, nullptr);
}

/// Doubles the buckets. The chains are sorted, so each just splits in two, and so does each index.
void HashMapGeneric::grow() {
    auto const oldBuckets = buckets();
    auto* const oldHeads = heads_;
    auto* const crowd = this->crowd();
    if (crowd)
        crowd->finger = {};
    // Everything that may fail comes first: the new heads, and the index of each upper half.
    auto* const newHeadsBlock = newHeads(2 * oldBuckets);
    std::map<std::uint32_t, Index> indexes;
    try {
        if (crowd)
            for (auto const& [old, index] : crowd->indexes)
                indexes.try_emplace(2 * old + 1, *table_);
    } catch (...) {
        deleteHeads(newHeadsBlock, 2 * oldBuckets);
        throw;
    }
    heads_ = newHeadsBlock;
    this->crowd() = crowd;
    ++log2Buckets_;
    ++version_; // The buckets that iterators remember are no longer right.
    for (std::uint32_t old = 0; old < oldBuckets; ++old) {
        auto const lower = 2 * old;
        heads_[lower] = std::move(oldHeads[old]);
        Place split{lower, nullptr, head(lower)};
        while (split.after && bucketOf(table_->reversedHash(*split.after)) == lower)
            split.before = std::exchange(split.after, table_->link(*split.after).next());
        heads_[lower + 1] = exchangeAt(split, nullptr);
    }
    deleteHeads(oldHeads, oldBuckets);
    if (!crowd)
        return;

    auto const keepsIndex = [](Index const& index) { return index.members.size() > longestChain; };
    while (!crowd->indexes.empty()) {
        auto lowerNode = crowd->indexes.extract(crowd->indexes.begin());
        auto const lower = 2 * lowerNode.key();
        auto& members = lowerNode.mapped().members;
        auto upperNode = indexes.extract(lower + 1);
        auto& upper = upperNode.mapped().members;
        auto* const upperHead = head(lower + 1);
        for (auto at = upperHead ? members.find(lowerNode.mapped().entryOf(*upperHead))
                                 : members.end();
             at != members.end();)
            upper.insert(upper.end(), members.extract(at++));
        if (keepsIndex(upperNode.mapped()))
            indexes.insert(std::move(upperNode));
        if (keepsIndex(lowerNode.mapped())) {
            lowerNode.key() = lower;
            indexes.insert(std::move(lowerNode));
        }
    }
    crowd->indexes.swap(indexes);
    if (crowd->indexes.empty())
        delete std::exchange(this->crowd(), nullptr);
}

bool HashMapGeneric::deleteMember(PtrInterface* member) noexcept {
    auto const reversedHash = table_->reversedHash(*member);
    if (auto* const index = indexOf(bucketOf(reversedHash))) [[unlikely]]
        return deleteIndexedMember(*index, *member, reversedHash);
    auto const place = walk(reversedHash, [&](PtrInterface& other) { return &other != member; });
    if (place.after != member)
        return false;
    unlinkAt(place, *member);
    return true;
}

bool HashMapGeneric::deleteIndexedMember(Index& index, PtrInterface& member,
                                         std::uint32_t reversedHash) noexcept {
    auto& members = index.members;
    auto& finger = crowd()->finger;
    auto const at = finger.isIn(index) && finger.at != members.end() && finger.at->member == &member
                        ? finger.at
                        : members.find({reversedHash, &member});
    if (at == members.end() || at->member != &member)
        return false;
    auto const place = index.placeAt(bucketOf(reversedHash), at);
    finger = {&index, members.erase(at)};
    if (members.size() <= longestChain / 2)
        dropIndex(place.bucket);
    unlinkAt(place, member);
    return true;
}

void HashMapGeneric::unlinkAt(Place const& place, PtrInterface& member) noexcept {
    // Released last: its destructor may come back to this map.
    auto const removed = exchangeAt(place, exchangeLink(member, nullptr));
    --size_;
    ++version_;
}

void HashMapGeneric::emptyAllBuckets() noexcept {
    auto const count = heads_ ? buckets() : 0;
    auto* const heads = std::exchange(heads_, nullptr);
    if (heads)
        delete std::exchange(frontOf(heads).crowd, nullptr);
    size_ = 0;
    ++version_;
    // Link by link: letting a chain release itself would recurse.
    for (std::uint32_t bucket = 0; bucket < count; ++bucket)
        while (auto const member = std::move(heads[bucket]))
            heads[bucket] = exchangeLink(*member, nullptr);
    if (heads)
        deleteHeads(heads, count);
}

PtrInterface* HashMapGeneric::findNextG(PtrInterface* member, int* bucket) const noexcept {
    if (!member) {
        *bucket = -1;
        return findNextBucket(bucket);
    }
    auto const notAfter = [&](PtrInterface& other) {
        return std::is_lteq(table_->compare(other, *member));
    };
    return firstFrom(locate(table_->reversedHash(*member), notAfter), bucket);
}

PtrInterface* HashMapGeneric::findNextBucket(int* bucket) const noexcept {
    auto const count = empty() ? 0 : buckets();
    for (auto next = static_cast<std::uint32_t>(*bucket + 1); next < count; ++next) {
        if (auto* const member = head(next)) {
            *bucket = static_cast<int>(next);
            return member;
        }
    }
    *bucket = -1;
    return nullptr;
}

PtrInterface* HashMapGeneric::startAtHash(void const* key, std::uint32_t reversedHash,
                                          int* bucket) const noexcept {
    auto const before = [&](PtrInterface& other) {
        return std::is_lt(table_->compareKey(other, key));
    };
    return firstFrom(locate(reversedHash, before), bucket);
}

PtrInterface* HashMapGeneric::findG(void const* key, std::uint32_t reversedHash,
                                    CompareKey compareKey) const noexcept {
    if (empty())
        return nullptr;
    auto const bucket = bucketOf(reversedHash);
    if (auto const* const index = indexOf(bucket)) {
        auto& finger = crowd()->finger;
        auto const [at, found] =
            index->seek(finger.in(*index), reversedHash,
                        [&](PtrInterface& other) { return compareKey(other, key); });
        finger = {index, at};
        return found ? at->member : nullptr;
    }
    auto* member = head(bucket);
    while (member && !std::is_eq(compareKey(*member, key)))
        member = table_->link(*member).next();
    return member;
}

std::size_t HashMapGeneric::bucketLengthG(std::uint32_t reversedHash) const noexcept {
    if (empty())
        return 0;
    auto const bucket = bucketOf(reversedHash);
    if (auto const* const index = indexOf(bucket))
        return index->members.size();
    return chainLength(bucket);
}

} // namespace Zym
