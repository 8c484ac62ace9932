#include <Zym/HashMapGeneric.h>

namespace Zym {

/// The place after all members with a lower hash, and after those of the same hash that precede.
template <class Precedes>
HashMapGeneric::Place HashMapGeneric::locate(std::uint32_t reversedHash,
                                             Precedes precedesAmongEqualHashes) const noexcept {
    auto const bucket = bucketOf(reversedHash);
    Place place{bucket, nullptr, heads_ ? head(bucket) : nullptr};
    while (place.after) {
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

void HashMapGeneric::newMemberG(PtrInterface* member, void const* key) {
    if (!heads_)
        heads_ = std::make_unique<Ptr<PtrInterface>[]>(buckets());
    else if (size_ >= buckets())
        grow();

    auto const place = locate(table_->reversedHash(*member), [&](PtrInterface& other) {
        return std::is_lt(table_->compareKey(other, key));
    });
    if (place.after && std::is_eq(table_->compareKey(*place.after, key)))
        throwNameInUseException("the collection already has a member with that key");
    exchangeLink(*member, exchangeAt(place, member));
    ++size_;
    ++version_;
}

/// Doubles the buckets. The chains are sorted, so each just splits in two.
void HashMapGeneric::grow() {
    auto const oldBuckets = buckets();
    auto const oldHeads =
        std::exchange(heads_, std::make_unique<Ptr<PtrInterface>[]>(std::size_t{2} * oldBuckets));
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
}

bool HashMapGeneric::deleteMember(PtrInterface* member) noexcept {
    auto const place = locate(table_->reversedHash(*member),
                              [&](PtrInterface& other) { return &other != member; });
    if (place.after != member)
        return false;
    // Released last: its destructor may come back to this map.
    auto const removed = exchangeAt(place, exchangeLink(*member, nullptr));
    --size_;
    ++version_;
    return true;
}

void HashMapGeneric::emptyAllBuckets() noexcept {
    auto const count = heads_ ? buckets() : 0;
    auto const heads = std::move(heads_);
    size_ = 0;
    ++version_;
    // Link by link: letting a chain release itself would recurse.
    for (std::uint32_t bucket = 0; bucket < count; ++bucket)
        while (auto const member = std::move(heads[bucket]))
            heads[bucket] = exchangeLink(*member, nullptr);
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

} // namespace Zym
