#pragma once

#include <Zym/Ptr.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <new>

namespace Zym {

constexpr std::uint32_t bitReverse(std::uint32_t word) noexcept {
    word = (word >> 1 & 0x55555555) | (word & 0x55555555) << 1;
    word = (word >> 2 & 0x33333333) | (word & 0x33333333) << 2;
    word = (word >> 4 & 0x0f0f0f0f) | (word & 0x0f0f0f0f) << 4;
    return __builtin_bswap32(word);
}

/// A member's hold on the next member of its bucket. Only the map sets it; it is null outside one.
class BucketLink {
public:
    PtrInterface* next() const noexcept { return next_.get(); }

private:
    friend class HashMapGeneric;
    Ptr<PtrInterface> next_;
};

/// An intrusive hash map that holds one count on each member.
///
/// A bucket is the top bits of the bit-reversed hash, and each chain is sorted by reversed hash,
/// then by key. The order of iteration therefore never depends on the number of buckets, and "what
/// follows this key" has one answer even after the key has gone and the map has grown. Deleting
/// during a walk and resuming a transfer both rest on that.
///
/// Keys can be chosen to share a bucket, so a chain longer than `longestChain` also has an index: a
/// balanced tree of its members, in chain order, through which searches, insertions and deletions
/// take logarithmic time. The chain stays as it is, so iteration never looks at the index.
class ZYM_API HashMapGeneric {
public:
    /// How to treat the members of one type of map.
    struct MemberTable {
        std::uint32_t (*reversedHash)(PtrInterface& member);
        std::weak_ordering (*compareKey)(PtrInterface& member, void const* key);
        std::weak_ordering (*compare)(PtrInterface& a, PtrInterface& b);
        BucketLink& (*link)(PtrInterface& member);
        void (*onLinkSet)(PtrInterface& member);
    };
    /// Compares a member's key with `*key`, reading it as the caller chooses.
    using CompareKey = std::weak_ordering (*)(PtrInterface& member, void const* key);

    /// A bucket with more members than this has an index. A deletion takes it away at half as
    /// many, so that a bucket on the edge does not build and drop it in turn; growing takes it away
    /// at once. Members that arrive in hash order crowd the first buckets of a small map for a
    /// while, and the indexes that they left behind would slow every later search.
    static constexpr std::uint32_t longestChain = 8;

    /// `buckets` is a power of two. They are allocated with the first member.
    HashMapGeneric(MemberTable const& table, std::uint32_t buckets) noexcept
        : table_(&table), log2Buckets_(static_cast<std::uint8_t>(__builtin_ctz(buckets))) {}
    HashMapGeneric(HashMapGeneric const&) = delete;
    HashMapGeneric& operator=(HashMapGeneric const&) = delete;
    ~HashMapGeneric() {
        if (heads_)
            emptyAllBuckets();
    }

    std::uint32_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    /// The modification counter: every insertion and every removal changes it.
    std::uint32_t version() const noexcept { return version_; }
    std::uint32_t buckets() const noexcept { return 1U << log2Buckets_; }

    /// Inserts `member`, whose key is `*key`. Raises `NameInUseException` if that key is taken.
    void newMemberG(PtrInterface* member, void const* key);
    /// Removes `member`, and answers whether it was in the map.
    bool deleteMember(PtrInterface* member) noexcept;
    void emptyAllBuckets() noexcept;

    // These answer a member and its bucket, or null and -1.

    /// The member that follows `member`, which need not be in the map; for null, the first.
    PtrInterface* findNextG(PtrInterface* member, int* bucket) const noexcept;
    /// The first member of the next bucket after `*bucket` that has one.
    PtrInterface* findNextBucket(int* bucket) const noexcept;
    /// The first member at or after `*key`.
    PtrInterface* startAtHash(void const* key, std::uint32_t reversedHash,
                              int* bucket) const noexcept;

    /// The member whose key is `*key`, or null. Keys are read through `compareKey`, from the head
    /// of the bucket on until one is equal, or through the index. In an index, it remembers where
    /// it ended, for an insertion or a deletion that follows.
    PtrInterface* findG(void const* key, std::uint32_t reversedHash,
                        CompareKey compareKey) const noexcept;
    /// How many members share the bucket of a hash. A bucket without an index has no more than
    /// `longestChain` to count.
    std::size_t bucketLengthG(std::uint32_t reversedHash) const noexcept;

protected:
    std::uint32_t bucketOf(std::uint32_t reversedHash) const noexcept {
        return static_cast<std::uint32_t>(std::uint64_t{reversedHash} >> (32 - log2Buckets_));
    }
    /// The map must not be empty.
    PtrInterface* head(std::uint32_t bucket) const noexcept { return heads_[bucket].get(); }
    /// Whether any bucket has an index. The map must not be empty.
    bool hasIndex() const noexcept { return crowd() != nullptr; }

private:
    class Index;
    class Crowd;

    /// A place in a chain: between two members, either of which may be missing.
    struct Place {
        std::uint32_t bucket;
        PtrInterface* before;
        PtrInterface* after;
        std::uint32_t passed = 0; ///< The members before it, where a walk found it.
    };

    /// What the block of the heads holds before them, in the room that an array's count would take:
    /// a map of ordinary keys pays nothing for it.
    struct Front {
        Crowd* crowd = nullptr; ///< The indexes of the buckets that have one, or null.
    };
    static Front& frontOf(Ptr<PtrInterface>* heads) noexcept {
        return *std::launder(
            reinterpret_cast<Front*>(reinterpret_cast<std::byte*>(heads) - sizeof(Front)));
    }
    Crowd*& crowd() const noexcept { return frontOf(heads_).crowd; }
    static Ptr<PtrInterface>* newHeads(std::uint32_t count);
    static void deleteHeads(Ptr<PtrInterface>* heads, std::uint32_t count) noexcept;
    Index* indexOf(std::uint32_t bucket) const noexcept;

    template <class Precedes>
    Place locate(std::uint32_t reversedHash, Precedes precedesAmongEqualHashes) const noexcept;
    template <class Precedes>
    Place walk(std::uint32_t reversedHash, Precedes precedesAmongEqualHashes) const noexcept;
    PtrInterface* firstFrom(Place const& place, int* bucket) const noexcept;
    Ptr<PtrInterface> exchangeLink(PtrInterface& member, Ptr<PtrInterface> next) const noexcept;
    Ptr<PtrInterface> exchangeAt(Place const& place, Ptr<PtrInterface> next) noexcept;
    std::uint32_t chainLength(std::uint32_t bucket) const noexcept;
    bool isFull(Place const& place) const noexcept;
    // A bucket with an index takes its own path, out of the way of the ordinary one.
    void newIndexedMember(Index& index, PtrInterface& member, void const* key,
                          std::uint32_t reversedHash);
    bool deleteIndexedMember(Index& index, PtrInterface& member,
                             std::uint32_t reversedHash) noexcept;
    [[noreturn]] static void throwKeyTaken();
    /// Puts `member` into its chain at the place, or takes it out from there, and counts that.
    void linkAt(Place const& place, PtrInterface& member) noexcept;
    void unlinkAt(Place const& place, PtrInterface& member) noexcept;
    void indexBucket(std::uint32_t bucket, PtrInterface& newcomer);
    void dropIndex(std::uint32_t bucket) noexcept;
    void grow();

    MemberTable const* table_;
    Ptr<PtrInterface>* heads_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t version_ = 0;
    std::uint8_t log2Buckets_;
};

} // namespace Zym
