// An observer that runs in the middle of an operation lets go of the object that it is running on.

#include <support/Test.h>

namespace {

using namespace Support;
using Log = std::vector<std::string>;
using Lifetime = LeakChecked;

/// Acts when its `E` is about to be destroyed.
template <class E>
struct Mourner : E::NotifieeConst {
    explicit Mourner(std::function<void()> act) : act(std::move(act)) {
        this->isWeakReferenceIs(true);
    }
    void onZeroReferences() override { act(); }
    std::function<void()> act;
};

struct ConfigObserver : Fan::Config::NotifieeConst {
    explicit ConfigObserver(Log& log) : log(log) { isWeakReferenceIs(true); }
    void onDefaultFanTray() override { heard("changed"); }
    void onFanIdToFanTray(unsigned char) override { heard("changed"); }
    void onZeroReferences() override { heard("died"); }
    void heard(std::string const& what) {
        log.push_back(what + " at " + std::to_string(notifier()->version()));
    }
    Log& log;
};

TEST_F(Lifetime, TheObserverOfAReleasedValueMayDropTheOwner) {
    using Tray = Fan::SupportedFanTray;
    using Write = void (*)(Fan::Config&, Ptr<Tray> const&);
    Write const single = [](auto& config, auto const& tray) { config.defaultFanTrayIs(tray); };
    Write const keyed = [](auto& config, auto const& tray) { config.fanIdToFanTrayIs(1, tray); };
    Write const del = [](auto& config, auto const&) { config.fanIdToFanTrayDel(1); };
    Write const delAll = [](auto& config, auto const&) { config.fanIdToFanTrayDelAll(); };
    Log const releasedFirst{"released at 1", "changed at 2", "died at 2"};
    Log const releasedLast{"changed at 2", "released at 2", "died at 2"};
    auto const other = make<Tray>("other");
    struct {
        char const* what;
        Write fill, change;
        Ptr<Tray> value;
        Log const& expected;
    } const cases[] = {
        {"cleared", single, single, nullptr, releasedFirst},
        {"replaced", single, single, other, releasedFirst},
        {"entry cleared", keyed, keyed, nullptr, releasedFirst},
        {"entry replaced", keyed, keyed, other, releasedFirst},
        {"entry deleted", keyed, del, nullptr, releasedLast},
        {"all deleted", keyed, delAll, nullptr, releasedLast},
    };
    for (auto const& each : cases) {
        Log log;
        auto config = Fan::configFactory("config");
        auto old = make<Tray>("old");
        each.fill(*config, old);
        auto const observer = observe<ConfigObserver>(config, log);
        auto const mourner = observe<Mourner<Tray>>(old, [&] {
            observer->heard("released");
            config = nullptr;
        });
        old = nullptr;
        each.change(*config, each.value);
        EXPECT_EQ(log, each.expected) << each.what;
    }
}

TEST_F(Lifetime, TheObserverOfAPinMayDropTheEntryThatIsSettingOrReplacingIt) {
    using Gpio::PinConfig;
    struct Turner : Mourner<PinConfig> {
        using Mourner::Mourner;
        void onDirection() override { act(); }
    };
    Gpio::PinId const id(5);
    // A new direction is a setting; a new default value takes a new pin.
    for (auto const& [direction, defaultVal] :
         {std::pair(PinConfig::input, 1U), {PinConfig::input, 2U}, {PinConfig::output, 2U}}) {
        auto const controller = makeController();
        auto const turner =
            observe<Turner>(addPin(*controller, id.value()), [&] { controller->gpioDel(id); });
        auto* const entry = controller->gpio().find(id);
        auto const pin =
            entry->gpioIs("5", "pin", id, 1, PinConfig::activeLow, direction, defaultVal);
        EXPECT_TRUE(controller->gpio().empty());
        ASSERT_TRUE(pin);
        EXPECT_EQ(pin->direction(), direction);
        EXPECT_EQ(pin->defaultVal(), defaultVal);
        EXPECT_EQ(pin->parent(), nullptr);
    }
}

} // namespace
