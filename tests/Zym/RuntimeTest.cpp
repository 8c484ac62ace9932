/*
 * Checks the hash map, the strings and the counted pointers that the rest builds on. The map is
 * put through random insertions and deletions beside a `std::set` that is sorted as the map should
 * be, and its lookups, iterators and whole walks must agree with that model. The random generators
 * have fixed seeds, so a failure comes back on the next run. The other tests look at string
 * equality and hashing, the refusal of null, and reference counts changed by two threads.
 */
#include <support/Test.h>

#include <algorithm>
#include <bit>
#include <random>
#include <set>
#include <thread>

namespace {

using namespace Support;
using Runtime = LeakChecked;

/// Its hash leaves out the top bits, so keys can be made to collide.
struct Key {
    std::uint64_t value() const { return number; }
    // Takes bits 1 to 32, so bit 0 is left out as well. The keys 2 and 0x2'0000'0002 both hash to
    // 1.
    std::uint32_t hash() const { return static_cast<std::uint32_t>(number >> 1); }
    // Also provides `==`, and gives keys of one hash their order among themselves.
    auto operator<=>(Key const&) const = default;

    std::uint64_t number;
};

struct Item : Zym::PtrInterface {
    explicit Item(std::uint64_t number) : key{number} {}
    Key fwkKey() const { return key; }

    Key key;
    Zym::BucketLink zymBucketLink;
};
using Map = Zym::HashMap<Item, Key>;

TEST_F(Runtime, AMapIsInHashOrderWhateverItsSizeAndHistory) {
    // The map's order is that of the hash read from its lowest bit up, then of the key. Hashes 0
    // to 3 therefore come as 0, 2, 1, 3.
    auto const order = [](Key a, Key b) {
        return std::pair(Zym::bitReverse(a.hash()), a) < std::pair(Zym::bitReverse(b.hash()), b);
    };
    std::set<Key, decltype(order)> model;
    std::mt19937_64 random(1);
    Map map;
    for (int step = 0; step < 3000; ++step) {
        // The mask leaves 8 bits within the hash and 2 above it: 256 hashes with 4 keys each. With
        // 1,024 keys and 3,000 steps, keys come up again and get deleted.
        Key const key{random() & 0x3'0000'0000'01fe};
        if (Ptr<Item> const item = map.find(key)) {
            ASSERT_TRUE(map.deleteMember(item.get()));
            // `item` still holds the member, so a second deletion works on a live object and must
            // report that it is not in the map.
            ASSERT_FALSE(map.deleteMember(item.get()));
            ASSERT_EQ(model.erase(key), 1U);
        } else {
            map.newMember(make<Item>(key.value()));
            ASSERT_TRUE(model.insert(key).second);
        }
        // An iterator made from a key stands at that key or, if it is absent, at the next one in
        // order. The key was just toggled, so both happen.
        Map::Iterator const at(map, key);
        auto const expected = model.lower_bound(key);
        ASSERT_TRUE(expected == model.end() ? !at : at && at.key() == *expected);
    }
    std::vector<Key> walked;
    for (auto const& [key, item] : map)
        walked.push_back(key);
    EXPECT_EQ(walked, std::vector(model.begin(), model.end()));
    // Another item with a key that is present is refused.
    EXPECT_THROW(map.newMember(make<Item>(model.begin()->value())), Zym::NameInUseException);
}

// The walk deletes each of the four original members while it stands on it, then adds 20 others,
// 80 in all. It must still meet each original once, in the map's order.
TEST_F(Runtime, AWalkGoesOnFromARemovedMemberWhileTheMapGrows) {
    Map map;
    for (std::uint64_t key = 0; key < 4; ++key)
        map.newMember(make<Item>(key << 1));
    std::vector<std::uint32_t> originals;
    std::uint64_t added = 4;
    for (auto at = map.begin(); at; ++at) {
        // Added members have hashes from 4 up. Skipping them keeps the map from growing further on
        // their account, so the walk ends.
        if (at.key().hash() >= 4)
            continue;
        originals.push_back(at.key().hash());
        map.deleteMember(at.member().get());
        for (int i = 0; i < 20; ++i)
            map.newMember(make<Item>(added++ << 1));
    }
    EXPECT_THAT(originals, ElementsAre(0, 2, 1, 3));
}

/// Keys drawn as `random() & mask`. Bits 1 to 32 are the hash.
struct KeysOfMask {
    char const* what;
    std::uint64_t mask;
};

class Keys : public LeakChecked, public testing::WithParamInterface<KeysOfMask> {};

/// The map against a plain model while it grows, shrinks and is walked, also by walks that delete
/// and insert as they go: the order, the bucket lengths and what follows a key, present or not.
TEST_P(Keys, AMapAnswersAsASortedModelWhileItGrowsShrinksAndIsWalked) {
    // The reversed hash comes first in the pair, so the plain order of a `std::set` is the order
    // the map should have.
    auto const reversed = [](Key key) { return std::pair(Zym::bitReverse(key.hash()), key); };
    std::set<std::pair<std::uint32_t, Key>> model;
    std::mt19937_64 random(7);
    auto const draw = [&] { return Key{random() & GetParam().mask}; };
    Map map;
    // Deletes the key if it is present and inserts it if not, in the map and the model alike. A
    // failed assertion leaves only this lambda, so callers wrap it in `ASSERT_NO_FATAL_FAILURE`.
    auto const toggle = [&](Key key) {
        Ptr<Item> const item = map.find(key);
        if (random() % 2 == 0) // Another lookup between, so that the change starts elsewhere.
            map.find(draw());
        if (item) {
            ASSERT_TRUE(map.deleteMember(item.get()));
            ASSERT_FALSE(map.deleteMember(item.get()));
            model.erase(reversed(key));
        } else {
            map.newMember(make<Item>(key.value()));
            model.insert(reversed(key));
        }
    };
    auto const expectFollowing = [&](Map::Iterator const& at, Key key, bool inclusive) {
        auto const expected =
            inclusive ? model.lower_bound(reversed(key)) : model.upper_bound(reversed(key));
        ASSERT_TRUE(expected == model.end() ? !at : at && at.key() == expected->second)
            << (inclusive ? "at " : "after ") << key.value();
    };

    for (int phase = 0; phase < 4; ++phase) {
        bool const grows = phase % 2 == 0;
        for (int step = 0; step < 2500; ++step) {
            auto key = draw();
            // While growing, one step in four picks a key that is present, and so deletes it;
            // while shrinking, three in four do. The pick is the first key at or after the drawn
            // one, or the first of the map if none follows.
            if (!map.empty() && (random() % 4 == 0) == grows) // Mostly toggles a new key.
                key = Map::Iterator(map, key) ? Map::Iterator(map, key).key() : map.begin().key();
            ASSERT_NO_FATAL_FAILURE(toggle(key));
            ASSERT_EQ(map.size(), model.size());

            auto const probe = draw();
            ASSERT_NO_FATAL_FAILURE(expectFollowing(Map::Iterator(map, probe), probe, true));
            ASSERT_EQ(map.find(probe) != nullptr, model.contains(reversed(probe)));
            // A bucket is given by the top bits of the reversed hash: with 16 buckets, the shift
            // by 28 leaves 4 bits. The hash is widened first, because a single bucket means a
            // shift by 32, which is undefined for a 32-bit value.
            auto const bucket = [&](std::uint32_t hash) {
                return std::uint64_t{hash} >> (32 - std::countr_zero(map.buckets()));
            };
            auto const sharing = std::ranges::count_if(model, [&](auto const& member) {
                return bucket(member.first) == bucket(reversed(probe).first);
            });
            ASSERT_EQ(map.bucketLength(probe), static_cast<std::size_t>(sharing));
        }
        std::vector<std::pair<std::uint32_t, Key>> walked;
        for (auto const& [key, item] : map)
            walked.emplace_back(reversed(key));
        ASSERT_EQ(walked, std::vector(model.begin(), model.end()));
        if (!map.empty()) {
            auto const taken = map.begin().key();
            ASSERT_TRUE(map.find(taken));
            ASSERT_THROW(map.newMember(make<Item>(taken.value())), Zym::NameInUseException);
        }

        // Each step goes on from the key it was at, gone or not, in the map as it is then.
        for (auto at = map.begin(); at;) {
            // A copy, since the member may be deleted before the iterator moves on.
            auto const key = at.key();
            if (random() % 3 == 0) {
                ASSERT_NO_FATAL_FAILURE(toggle(key));
            }
            for (auto more = random() % 3; more-- != 0;)
                ASSERT_NO_FATAL_FAILURE(toggle(draw()));
            ++at;
            // Strictly after the old key, even if that key was deleted and inserted again in
            // between.
            ASSERT_NO_FATAL_FAILURE(expectFollowing(at, key, false));
        }
    }
}

// The first mask gives 8,192 hashes with one key each, so members meet in a bucket but never in a
// hash.
INSTANTIATE_TEST_SUITE_P(
    Runtime, Keys,
    testing::Values(KeysOfMask{"ordinary", 0x3ffe},
                    // 64 keys for each of 32 hashes, which share one bucket until the map has 16.
                    KeysOfMask{"crowded", 0x7e'0000'01f0},
                    // Up to 1,024 keys of one hash.
                    KeysOfMask{"one hash", 0x7fe'0000'0000}),
    [](auto const& info) {
        // GoogleTest does not allow spaces in the names of tests.
        std::string name = info.param.what;
        std::erase(name, ' ');
        return name;
    });

TEST_F(Runtime, StringsAreEqualByContentsAndHashAlikeEverywhere) {
    // The length is given, as a plain literal would end at the zero byte and equal "a".
    Zym::String8 const text = std::string_view("a\0b", 3);
    EXPECT_EQ(text.size(), 3U);
    EXPECT_EQ(Zym::Name(std::string("a\0b", 3)), text);
    EXPECT_NE(text, "a");
    EXPECT_EQ(Zym::String8(""), Zym::Name());
    // A fixed number rather than a second computed hash, so that a platform that hashes
    // differently fails.
    EXPECT_EQ(Zym::Name("a").hash(), 0xe40ccd20U);
}

TEST_F(Runtime, ValidPtrRefusesNull) {
    EXPECT_MESSAGE(Zym::RangeException, Zym::ValidPtr<Item>{nullptr}, "null ValidPtr");
}

TEST_F(Runtime, CountsAreAtomicWhileTheSwitchIsSet) {
    auto const item = make<Item>(1U);
    Zym::VFPtrInterface::enableThreadSafePointers = true;
    auto const copyOften = [&] {
        // Each round makes 5,000 references and drops them again, a million per thread. Updates
        // lost between the threads would leave a count other than 1.
        for (int round = 0; round < 200; ++round)
            std::vector<Ptr<Item>> const copies(5000, item);
    };
    std::thread other(copyOften);
    copyOften();
    other.join();
    // Cleared only after the other thread has ended, and so that later tests do not run with it
    // set.
    Zym::VFPtrInterface::enableThreadSafePointers = false;
    EXPECT_EQ(item->references(), 1U);
}

} // namespace
