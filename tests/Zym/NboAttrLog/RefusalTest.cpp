// A record that the mirror refuses costs that record, and what depends on it, alone.

#include "Connection.h"

namespace {

using namespace Support;

/// A controller whose descriptor has an id out of range, which the mirror refuses, and what
/// depends on it: its members, its status, and a slot that refers to one of its pins.
void addRefused(Trees const& trees) {
    auto const descriptor =
        addDescriptor(*trees.controllers, "bad", make<SmbusDevice>("device"), 0x80);
    auto const controller =
        trees.controllers->fanControllerIs("bad", "model", descriptor, Fru::GenerationId(1));
    addFan(*controller, 1);
    addPin(*controller, 1);
    trees.controllerStates->fanControllerIs("bad", controller)->resetCountIs(3);
    trees.slots->slotConfigIs("other")->ecbFanOnConfigIs(controller->gpio(Gpio::PinId(1)));
}

/// What the mirror is to have of the trees that `addRefused` added to.
void addAccepted(Trees const& trees) { trees.slots->slotConfigIs("other"); }

struct Refusal : LeakChecked, testing::WithParamInterface<bool> {
    bool refusedAtFirst() const { return GetParam(); }

    testing::AssertionResult connect(Connection& link) const {
        for (std::size_t root = 0; root != 4; ++root) {
            link.first.publish(here.roots()[root]);
            link.second.mirror(there.roots()[root]);
        }
        return link.run();
    }

    Trees const here, there, expected;
};
INSTANTIATE_TEST_SUITE_P(BeforeAndAfterTheFirstSync, Refusal, testing::Bool());

TEST_P(Refusal, TheRestOfTheTreesArrivesAndSoDoLaterChangesAlsoAfterAReconnect) {
    for (auto const& trees : {here, expected})
        trees.populate();
    if (refusedAtFirst())
        addRefused(here);
    {
        Connection link;
        ASSERT_TRUE(connect(link));
        if (!refusedAtFirst()) {
            addRefused(here);
            ASSERT_TRUE(link.run());
        }
        for (auto const& trees : {here, expected})
            trees.populate(2);
        ASSERT_TRUE(link.run());
        addAccepted(expected);
        EXPECT_EQ(Dump::of(there.roots()), Dump::of(expected.roots()));
        ASSERT_FALSE(link.failures.empty());
        EXPECT_THAT(link.failures[0].reason.c_str(), HasSubstr("OrlixAccelId"));
    }

    Connection again;
    ASSERT_TRUE(connect(again));
    for (auto const& trees : {here, expected})
        trees.populate(3);
    ASSERT_TRUE(again.run());
    EXPECT_EQ(Dump::of(there.roots()), Dump::of(expected.roots()));
    EXPECT_FALSE(again.failures.empty());
}

TEST_P(Refusal, AFailureHandlerThatThrowsLosesNoRefusal) {
    for (auto const& trees : {here, expected})
        trees.populate();
    if (refusedAtFirst())
        addRefused(here);
    Connection link;
    link.second.failureHandlerIs([&](Failure const& failure) {
        link.failures.push_back(failure);
        throw std::runtime_error("the handler gives up");
    });
    // What the handler throws leaves `pump()`, and the next one goes on.
    auto const settle = [&]() -> testing::AssertionResult {
        for (int tries = 0; tries != 1000; ++tries) {
            try {
                return link.run();
            } catch (std::runtime_error const&) {
            }
        }
        return testing::AssertionFailure() << "the handler never stops throwing";
    };
    for (std::size_t root = 0; root != 4; ++root)
        link.share(here.roots()[root], there.roots()[root]);
    ASSERT_TRUE(settle());
    if (!refusedAtFirst()) {
        addRefused(here);
        ASSERT_TRUE(settle());
    }
    addAccepted(expected);
    EXPECT_EQ(Dump::of(there.roots()), Dump::of(expected.roots()));
    EXPECT_FALSE(link.failures.empty());
}

using Transfer = LeakChecked;

TEST_F(Transfer, AMemberWhoseAnnouncementInItIsRefusedStaysAndTakesLaterChanges) {
    Trees const here, there;
    here.populate();
    Connection link;
    for (std::size_t root = 0; root != 4; ++root)
        link.share(here.roots()[root], there.roots()[root]);
    ASSERT_TRUE(link.run());

    auto const descriptor = here.controllers->ivroDesc("bus");
    descriptor->orlixAccelIdIs(OrlixAccelId(0x80));
    adapterOn(link.first, here.controllers)->doThis(); // Its collections are sent whole again.
    ASSERT_TRUE(link.run());
    EXPECT_TRUE(there.controllers->ivroDesc("bus"));
    descriptor->orlixAccelIdIs(OrlixAccelId(5));
    ASSERT_TRUE(link.run());
    EXPECT_EQ(Dump::of(there.roots()), Dump::of(here.roots()));
    EXPECT_THAT(link.failures.at(0).reason.c_str(), HasSubstr("OrlixAccelId"));
}

/// The publisher deletes controller "a" and makes another under its key, which refers to a
/// descriptor out of range; a full stream has it send only the new one. The mirror refuses that,
/// but not that the old one is gone.
struct Replacement : LeakChecked {
    void SetUp() override {
        for (std::size_t root = 0; root != 4; ++root)
            link.share(here.roots()[root], there.roots()[root]);
        here.controllers->fanControllerIs("a", "model", nullptr, Fru::GenerationId(1));
        ASSERT_TRUE(link.run());
    }
    /// What is still owed of the string leaves no room for the deletion of "a", whose key only
    /// is owed then.
    void fillTheStream() {
        here.slotStates->slotStatusIs("s", nullptr)
            ->compressedFdlIs(Zym::String8(std::string(8192, ++filler)));
    }
    void replaceByARefusedOne() {
        fillTheStream();
        here.controllers->fanControllerDel("a");
        auto const descriptor =
            addDescriptor(*here.controllers, "bad", make<SmbusDevice>("device"), 0x80);
        here.controllers->fanControllerIs("a", "model", descriptor, Fru::GenerationId(1));
    }

    Trees const here, there;
    Connection link{4096};
    char filler = 'a';
};

// A status that the mirror's end makes for the old one reaches the publisher with a copy of it.
TEST_F(Replacement, AMemberThatIsRefusedInPlaceOfAReleasedOneStillRemovesThatOne) {
    auto const old = there.controllers->fanController("a");
    ASSERT_TRUE(old);
    replaceByARefusedOne();
    ASSERT_TRUE(link.run());
    EXPECT_FALSE(there.controllers->fanController("a"));

    there.controllerStates->fanControllerIs("a", old);
    ASSERT_TRUE(link.run());
    EXPECT_EQ(link.second.demuxer()->flowOuts(), 0U);
    auto const made = here.controllerStates->fanController("a");
    ASSERT_TRUE(made);
    ASSERT_TRUE(made->config());
    EXPECT_NE(made->config(), here.controllers->fanController("a"));
    EXPECT_EQ(made->config()->name(), "a");
}

// The publisher keeps its old controller, so that it releases its id only after the new one has
// been refused.
TEST_F(Replacement, AMemberThatIsRefusedInPlaceOfABoundOneStillRemovesThatOne) {
    auto kept = here.controllers->fanController("a");
    replaceByARefusedOne();
    ASSERT_TRUE(link.run());
    EXPECT_FALSE(there.controllers->fanController("a"));
    kept = nullptr;
    ASSERT_TRUE(link.run());
    EXPECT_EQ(link.second.demuxer()->flowOuts(), 0U);
}

/// Lets an exception out of the leaving of a controller, and again when it is told of that.
struct Thrower : FanController::Config::NotifieeConst {
    explicit Thrower(FanController::Config const& config) : config(config) {}
    void onFanController(Zym::Name name) override {
        if (!config.fanController(name))
            throw std::runtime_error("a controller went");
    }
    void onNotificationException(Zym::AttributeId) override { throw std::runtime_error("again"); }
    FanController::Config const& config;
};

// The mirror's "a" leaves as the peer deletes it, or makes another in its place that the mirror
// takes or refuses. Each time the failure handler hears what the observer of the leaving lets out.
TEST_F(Replacement, TheFailureHandlerHearsWhatAnObserverOfTheLeavingLetsOut) {
    struct Case {
        char const* change;
        std::vector<std::string> heard;
    };
    for (auto const& [change, heard] : std::vector<Case>{
             {"deletion", {"again"}},
             {"accepted replacement", {"again"}},
             {"refused replacement", {"reference to the refused entity", "again"}},
         }) {
        SCOPED_TRACE(change);
        auto const thrower = observe<Thrower>(there.controllers, *there.controllers);
        if (change == std::string_view("deletion")) {
            here.controllers->fanControllerDel("a");
        } else if (change == std::string_view("accepted replacement")) {
            fillTheStream();
            here.controllers->fanControllerDel("a");
            here.controllers->fanControllerIs("a", "other", nullptr, Fru::GenerationId(1));
        } else {
            replaceByARefusedOne();
        }
        ASSERT_TRUE(link.run());
        thrower->notifierIs(nullptr);
        // The observer's exception comes right after the refusal of "a", if it is refused.
        std::vector<std::string> reasons;
        for (auto const& failure : std::exchange(link.failures, {}))
            reasons.emplace_back(failure.reason.view());
        auto const contains = [](std::string const& reason, std::string const& part) {
            return reason.find(part) != std::string::npos;
        };
        EXPECT_NE(std::search(reasons.begin(), reasons.end(), heard.begin(), heard.end(), contains),
                  reasons.end())
            << testing::PrintToString(reasons);
        EXPECT_EQ(std::ranges::count(reasons, "again"), 1);
        if (heard.size() == 1) // The refused one does not arrive.
            EXPECT_EQ(dump(there.controllers), dump(here.controllers));
        else
            EXPECT_FALSE(there.controllers->fanController("a"));

        // "a" as it was, for the next case.
        here.controllers->fanControllerDel("a");
        here.controllers->ivroDescDel("bad");
        here.controllers->fanControllerIs("a", "model", nullptr, Fru::GenerationId(1));
        ASSERT_TRUE(link.run());
    }
}

} // namespace
