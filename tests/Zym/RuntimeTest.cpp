#include <support/Test.h>

#include <random>
#include <set>
#include <thread>

namespace {

using namespace Support;
using Runtime = LeakChecked;

/// Its hash leaves out the top bits, so keys can be made to collide.
struct Key {
    std::uint64_t value() const { return number; }
    std::uint32_t hash() const { return static_cast<std::uint32_t>(number >> 1); }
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
    auto const order = [](Key a, Key b) {
        return std::pair(Zym::bitReverse(a.hash()), a) < std::pair(Zym::bitReverse(b.hash()), b);
    };
    std::set<Key, decltype(order)> model;
    std::mt19937_64 random(1);
    Map map;
    for (int step = 0; step < 3000; ++step) {
        Key const key{random() & 0x3'0000'0000'01fe};
        if (Ptr<Item> const item = map.find(key)) {
            ASSERT_TRUE(map.deleteMember(item.get()));
            ASSERT_FALSE(map.deleteMember(item.get()));
            ASSERT_EQ(model.erase(key), 1U);
        } else {
            map.newMember(make<Item>(key.value()));
            ASSERT_TRUE(model.insert(key).second);
        }
        Map::Iterator const at(map, key);
        auto const expected = model.lower_bound(key);
        ASSERT_TRUE(expected == model.end() ? !at : at && at.key() == *expected);
    }
    std::vector<Key> walked;
    for (auto const& [key, item] : map)
        walked.push_back(key);
    EXPECT_EQ(walked, std::vector(model.begin(), model.end()));
    EXPECT_THROW(map.newMember(make<Item>(model.begin()->value())), Zym::NameInUseException);
}

TEST_F(Runtime, AWalkGoesOnFromARemovedMemberWhileTheMapGrows) {
    Map map;
    for (std::uint64_t key = 0; key < 4; ++key)
        map.newMember(make<Item>(key << 1));
    std::vector<std::uint32_t> originals;
    std::uint64_t added = 4;
    for (auto at = map.begin(); at; ++at) {
        if (at.key().hash() >= 4)
            continue;
        originals.push_back(at.key().hash());
        map.deleteMember(at.member().get());
        for (int i = 0; i < 20; ++i)
            map.newMember(make<Item>(added++ << 1));
    }
    EXPECT_THAT(originals, ElementsAre(0, 2, 1, 3));
}

TEST_F(Runtime, StringsAreEqualByContentsAndHashAlikeEverywhere) {
    Zym::String8 const text = std::string_view("a\0b", 3);
    EXPECT_EQ(text.size(), 3U);
    EXPECT_EQ(Zym::Name(std::string("a\0b", 3)), text);
    EXPECT_NE(text, "a");
    EXPECT_EQ(Zym::String8(""), Zym::Name());
    EXPECT_EQ(Zym::Name("a").hash(), 0xe40ccd20U);
}

TEST_F(Runtime, ValidPtrRefusesNull) {
    EXPECT_MESSAGE(Zym::RangeException, Zym::ValidPtr<Item>{nullptr}, "null ValidPtr");
}

TEST_F(Runtime, CountsAreAtomicWhileTheSwitchIsSet) {
    auto const item = make<Item>(1U);
    Zym::VFPtrInterface::enableThreadSafePointers = true;
    auto const copyOften = [&] {
        for (int round = 0; round < 200; ++round)
            std::vector<Ptr<Item>> const copies(5000, item);
    };
    std::thread other(copyOften);
    copyOften();
    other.join();
    Zym::VFPtrInterface::enableThreadSafePointers = false;
    EXPECT_EQ(item->references(), 1U);
}

} // namespace
