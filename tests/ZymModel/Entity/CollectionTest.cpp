#include <support/Allocations.h>
#include <support/Test.h>

namespace {

using namespace Support;
using namespace Hardware::FanController;
using Log = std::vector<std::string>;

std::string tagged(char const* tag, auto key) { return tag + std::to_string(key.value()); }

struct ControllerObserver : SmbusControllerConfig::Notifiee {
    explicit ControllerObserver(Log& log) : log(log) { isWeakReferenceIs(true); }
    void onFanConfig(FanId id) override { heard(tagged("fan", id)); }
    void onTempSensorConfig(TempSensorId id) override { heard(tagged("temp", id)); }
    void onVoltageSensorConfig(VoltageSensorId id) override { heard(tagged("volt", id)); }
    void onGpio(Gpio::PinId id) override { heard(tagged("pin", id)); }
    void onNotificationException(Zym::AttributeId) override { throw; }
    void heard(std::string const& what) {
        log.push_back(what);
        if (act)
            act();
    }

    Log& log;
    std::function<void()> act;
};

struct SlotObserver : Fan::SlotConfig::NotifieeConst {
    void onFanIdGpo(unsigned char key) override { keys.push_back(key); }
    std::vector<int> keys;
};

struct Collections : LeakChecked {
    void fill() {
        addFan(*controller, 1);
        addPin(*controller, 2);
        controller->voltageSensorConfigIs(VoltageSensorId(3), nullptr, nullptr);
        controller->tempSensorConfigIs(TempSensorId(4), nullptr, nullptr);
        log.clear();
    }

    Log log;
    Ptr<SmbusControllerConfig> controller = makeController();
    Ptr<ControllerObserver> observer = observe<ControllerObserver>(controller, log);
};

TEST_F(Collections, AReferenceMapReplacesInPlaceAndHoldsNoNull) {
    auto const slot = make<Fan::SlotConfig>("slot");
    auto const heard = observe<SlotObserver>(slot);
    auto const ofTheBaseOnly = observe<FdlConfig::NotifieeConst>(slot);
    auto const g = make<Fru::Gpo>("g"), h = make<Fru::Gpo>("h");
    slot->fanIdGpoIs(9, nullptr);
    slot->fanIdGpoIs(9, g);
    slot->fanIdGpoIs(9, g);
    auto const entry = slot->zymFanIdGpo(9);
    slot->fanIdGpoIs(9, h);
    EXPECT_EQ(entry->value(), h);
    EXPECT_EQ(g->references(), 1U);
    slot->fanIdGpoIs(9, nullptr);
    EXPECT_EQ(slot->fanIdGpoDel(9), nullptr);
    EXPECT_THAT(heard->keys, ElementsAre(9, 9, 9));
    EXPECT_EQ(slot->version(), 3U);

    for (int const key : {1, 2, 3, 0})
        slot->newFanIdGpo(static_cast<unsigned char>(key), g);
    heard->keys.clear();
    slot->fanIdGpoDelAll();
    EXPECT_THAT(heard->keys, ElementsAre(0, 2, 1, 3));
    EXPECT_EQ(slot->version(), 7U);
}

TEST_F(Collections, TheCataloguesReferenceMapsGiveTheirEntries) {
    auto const config = Fan::configFactory("config");
    auto const tray = config->supportedFanTrayIs("tray");
    auto const properties = make<Environment::Cooling::FanProperties>("properties");
    config->fanIdToFanTrayIs(3, tray);
    tray->fanIs(FanLabel(2), properties);
    EXPECT_EQ(config->zymFanIdToFanTray(3)->value(), tray);
    EXPECT_EQ(tray->zymFan(FanLabel(2))->value(), properties);
    EXPECT_EQ(tray->zymFan(FanLabel(1)), nullptr);
}

TEST_F(Collections, AValueCollectionIsKeyedByItsValues) {
    auto const fan =
        make<FanConfig>("1", "fan", FanId(40), FanConfigGroupId(0), 1U, std::uint8_t{1}, nullptr,
                        nullptr, false, std::uint8_t{0}, std::uint8_t{0}, nullptr);
    ExpectedFanRpmRange const range(50, 1, 2, 3, 4), other(50, 1, 2, 3, 5);
    fan->expectedFanRpmRangeIs(range);
    fan->expectedFanRpmRangeIs(range);
    fan->expectedFanRpmRangeIs(other);
    fan->expectedFanRpmRangeIs({});
    EXPECT_EQ(fan->version(), 3U);
    EXPECT_EQ(fan->expectedFanRpmRange(51), ExpectedFanRpmRange());
    EXPECT_EQ(fan->accessCount(), 1U);
    EXPECT_EQ(fan->expectedFanRpmRangeDel(50), other);
    EXPECT_EQ(fan->expectedFanRpmRangeDel(50), ExpectedFanRpmRange());
    EXPECT_EQ(fan->expectedFanRpmRange().size(), 1U);
}

TEST_F(Collections, AChildIsMadeOnceAndLeavesWithoutAParent) {
    auto const fan = addFan(*controller, 7);
    EXPECT_EQ(fan->name(), "7");
    EXPECT_EQ(fan->parent(), controller);
    EXPECT_EQ(addFan(*controller, 7), fan);
    EXPECT_EQ(controller->version(), 2U);
    EXPECT_EQ(controller->tempSensorConfigIs(TempSensorId(1), nullptr, nullptr)->name(), "");

    EXPECT_EQ(controller->fanConfigDel(FanId(7)), fan);
    EXPECT_EQ(controller->fanConfigDel(FanId(7)), nullptr);
    EXPECT_EQ(fan->parent(), nullptr);
    EXPECT_EQ(fan->parentAttrId(), 258);
    EXPECT_NE(addFan(*controller, 7), fan);
    EXPECT_THAT(log, ElementsAre("fan7", "temp1", "fan7", "fan7"));
}

TEST_F(Collections, ReinstantiationAppliesSettingsUpToTheFirstDifference) {
    auto const fan = addFan(*controller, 7, 1, 9000);
    EXPECT_MESSAGE(
        Zym::NameInUseException, addFan(*controller, 7, 2, 8000),
        "Reinstantiating the entity with name '7' where constructor parameter attribute "
        "_maxRpm has a different value of 8000 than the current value of 9000 not allowed");
    EXPECT_EQ(fan->accessCount(), 3U);
    EXPECT_MESSAGE(Zym::NameInUseException,
                   controller->fanConfigIs("other", FanId(7), FanConfigGroupId(3), 1, 2, nullptr,
                                           nullptr, false, 0, 0, nullptr),
                   HasSubstr("_fanName"));
    EXPECT_EQ(fan->configGroupId(), FanConfigGroupId(2));
    EXPECT_EQ(controller->version(), 1U);

    auto const config = Fan::configFactory("config");
    auto const descriptor = addDescriptor(*config, "bus", nullptr, 1);
    EXPECT_EQ(addDescriptor(*config, "bus", nullptr, 2), descriptor);
    EXPECT_EQ(descriptor->version(), 10U);
    EXPECT_MESSAGE(
        Zym::NameInUseException, addDescriptor(*config, "bus", make<SmbusDevice>("d"), 3),
        HasSubstr("_device has a different value of 'd' than the current value of None"));
    EXPECT_EQ(descriptor->busId(), SmbusId(2));
}

TEST_F(Collections, AnOwnerSurvivesAddingAChildWhileNobodyHoldsIt) {
    struct Prefilled : ControllerConfig {
        Prefilled() : ControllerConfig("prefilled") { addFan(*this, 1); }
    };
    Ptr<ControllerConfig> owner = make<Prefilled>();

    struct Dropper : FanConfig::Notifiee {
        explicit Dropper(Ptr<ControllerConfig>& owner) : owner(owner) {}
        void onConfigGroupId() override { owner = nullptr; }
        Ptr<ControllerConfig>& owner;
    };
    auto const dropper = observe<Dropper>(owner->fanConfig(FanId(1)), owner);
    EXPECT_EQ(addFan(*owner, 1, 99)->parent(), nullptr);
}

TEST_F(Collections, AnExistingPinIsLeftAloneButItsEntryCanReplaceIt) {
    using Gpio::PinConfig;
    auto const pin = addPin(*controller, 5, "first");
    EXPECT_EQ(addPin(*controller, 5, "second"), pin);
    EXPECT_EQ(pin->pinName(), "first");
    EXPECT_EQ(pin->name(), "5");
    EXPECT_EQ(pin->parentAttrId(), 391);
    EXPECT_THAT(log, ElementsAre("pin5"));

    auto const entry = controller->gpio().begin().member();
    Gpio::PinId const id(5);
    EXPECT_EQ(entry->gpioIs("5", "first", id, 1, PinConfig::activeLow, PinConfig::input, 1), pin);
    EXPECT_EQ(pin->direction(), PinConfig::input);
    EXPECT_NE(entry->gpioIs("5", "first", id, 1, PinConfig::activeLow, PinConfig::output, 2), pin);
    EXPECT_EQ(pin->direction(), PinConfig::output);
    EXPECT_EQ(pin->parent(), nullptr);
    entry->gpioDel();
    EXPECT_MESSAGE(Zym::RangeException, addPin(*controller, 5), "null ValidPtr");
}

TEST_F(Collections, VirtualOperationsReachAnOverride) {
    struct Quiet : ControllerConfig {
        using ControllerConfig::ControllerConfig;
        using ControllerConfig::fanConfigDel;
        void fanConfigNotify(FanId) override { ++notified; }
        Ptr<FanConfig> fanConfigDel(FanConfigMap::Iterator& it) override {
            ++removed;
            return ControllerConfig::fanConfigDel(it);
        }
        int notified = 0, removed = 0;
    };
    auto const quiet = make<Quiet>("quiet");
    addFan(*quiet, 1);
    quiet->fanConfigDelAll();
    EXPECT_EQ(quiet->notified, 2);
    EXPECT_EQ(quiet->removed, 1);
}

TEST_F(Collections, ALookupAllocatesNothing) {
    auto const config = Fan::configFactory("config");
    Zym::Name const name = "slot", absent = "absent";
    config->slotConfigIs(name);
    EXPECT_EQ(allocationsOf([&] { config->slotConfig(name), config->slotConfig(absent); }), 0U);
    EXPECT_EQ(config->accessCount(), 2U);
}

TEST_F(Collections, TeardownAnnouncesEveryChildWhileCallbacksHoldTheDyingEntity) {
    fill();
    observer->act = [&] { EXPECT_EQ(observer->notifier()->name(), "c"); };
    controller = nullptr;
    EXPECT_THAT(log, ElementsAre("temp4", "volt3", "pin2", "fan1"));
    EXPECT_EQ(observer->notifier(), nullptr);
}

TEST_F(Collections, TeardownCompletesWhateverObserversThrow) {
    auto const second = observe<ControllerObserver>(controller, log);
    fill();
    observer->act = [] { throw 1; };
    controller = nullptr;
    EXPECT_THAT(log,
                ElementsAre("temp4", "temp4", "volt3", "volt3", "pin2", "pin2", "fan1", "fan1"));
}

TEST_F(Collections, AChildAddedDuringTeardownIsLeftWithoutAParent) {
    fill();
    Ptr<TempSensorConfig> late;
    observer->act = [&] {
        if (log.back() == "pin2")
            late = observer->notifier()->tempSensorConfigIs(TempSensorId(9), nullptr, nullptr);
    };
    controller = nullptr;
    ASSERT_TRUE(late);
    EXPECT_EQ(late->parent(), nullptr);
}

TEST_F(Collections, AttributesAreNamedThroughTheBases) {
    EXPECT_EQ(controller->attributeString(258), "fanConfig");
    EXPECT_EQ(controller->attributeString(393), "ready");
    EXPECT_EQ(controller->attributeString(394), "");
    EXPECT_EQ(make<Fan::SlotStatus>("s", nullptr)->attributeString(259), "fdl");
}

} // namespace
