// The bytes that each type writes: attributes, members, announcements and creation records.

#include "OutputFixture.h"

#include <limits>

namespace OutputTest {
namespace {

using namespace Environment;

class RecordOutput : public testing::Test, protected Sender {
protected:
    /// An entity that the peer knows, for others to refer to.
    template <class E>
    Ptr<E> known() {
        return synced(make<E>("known"));
    }

    /// Expects the creation record of `entity`, and that it reads each argument but the name once.
    template <class E>
    void expectCreation(Ptr<E> const& entity, std::string const& types,
                        std::string const& arguments, unsigned reads = 0) {
        demuxer->publish(entity);
        EXPECT_EQ(written(), Records{creationOf(types, arguments, id(entity))});
        EXPECT_EQ(entity->accessCount(), reads) << types;
        drained();
        created_.push_back(entity);
    }

    template <class Root>
    void expectIvroDescRecords(Ptr<Root> const& root, Zym::AttributeId collection) {
        auto const device = known<SmbusDevice>();
        auto const desc = root->ivroDescIs("d", device, OrlixAccelId(3), SmbusId(4),
                                           SmbusDeviceId(5), addrTwoBytes, true, delayShort,
                                           delayLong, false, timeoutShort, OrlixAgentId(6));
        EXPECT_EQ(desc->accessCount(), 11U);
        root->ivroDescDel("d");
        auto const arguments =
            bytesOf("d", id(device), 3_u8, 4_u8, 5_u8, 2U, 1_u8, 1U, 2U, 0_u8, 1U, 6_u8);
        EXPECT_EQ(written(), (Records{announcementOf(id(root), collection, arguments, id(desc)),
                                      record(id(root), -collection, bytesOf("d"))}));
    }

private:
    std::vector<Ptr<Zym::Entity>> created_;
};

TEST_F(RecordOutput, SlotConfig) {
    auto const slot = known<Fan::SlotConfig>();
    auto const desc = known<IvroDesc>();
    auto const gpo = known<Fru::Gpo>();
    auto const controller = synced(makeController());
    auto const state = synced(make<Controller::SmbusControllerStatus>("s", nullptr));
    auto const pin = controller->gpioIs("p", Gpio::PinId(1), 1, {}, {}, 0);
    auto const pinState = state->gpioIs("p", Gpio::PinId(1), 1);
    written();

    slot->seepromOffsetIs(0x0102030405060708);
    slot->diagsModeIs(true);
    slot->detectionTypeIs(Fan::SlotConfig::dmSystem);
    slot->seepromIvroDescIs(desc);
    slot->redundantSeepromIvroDescIs(desc);
    slot->presentGpoIs(gpo);
    slot->presentGpoIs(nullptr);
    slot->fanIdGpoIs(7, gpo);
    slot->fanIdGpoDel(7);
    slot->presentGpioStatusIs(pinState);
    slot->fanIdGpioStatusIs(200, pinState);
    slot->fanIdGpioStatusIs(200, nullptr);
    slot->smbusClockGpoIs(gpo);
    slot->smbusDataGpoIs(gpo);
    slot->ecbFanOnConfigIs(pin);
    slot->ecbFanOnStatusIs(pinState);
    slot->smbResetStatusIs(pinState);
    slot->readyIs(true);

    auto const e = id(slot);
    EXPECT_EQ(written(), (Records{
                             record(e, 258, bytesOf(std::uint64_t{0x0102030405060708})),
                             fixedRecord(e, 261, bytesOf(1_u8)),
                             record(e, 386, bytesOf(4U)),
                             record(e, 387, bytesOf(id(desc))),
                             record(e, 388, bytesOf(id(desc))),
                             record(e, 389, bytesOf(id(gpo))),
                             record(e, 389, bytesOf(nobody)),
                             record(e, 390, bytesOf(7_u8, id(gpo))),
                             record(e, -390, bytesOf(7_u8)),
                             record(e, 391, bytesOf(id(pinState))),
                             record(e, 392, bytesOf(200_u8, id(pinState))),
                             record(e, -392, bytesOf(200_u8)),
                             record(e, 393, bytesOf(id(gpo))),
                             record(e, 394, bytesOf(id(gpo))),
                             record(e, 395, bytesOf(id(pin))),
                             record(e, 396, bytesOf(id(pinState))),
                             record(e, 397, bytesOf(id(pinState))),
                             fixedRecord(e, 398, bytesOf(1_u8)),
                         }));
}

TEST_F(RecordOutput, SlotStatusAndItsRoot) {
    auto const config = known<Fan::SlotConfig>();
    auto const root = known<Fan::Status>();
    auto const slot = root->slotStatusIs("a", config);
    auto const bare = root->slotStatusIs("b", nullptr);
    slot->lastPresentTimeIs(1.5);
    slot->fdlIs("stays here");
    slot->compressedFdlIs("one");
    slot->compressedFdlPart2Is("two");
    slot->prefdlIs("three");
    slot->fdlErrorStrIs("four");
    slot->confirmStrIs("five");
    slot->stateIs(Fan::SlotStatus::present);
    root->slotStatusDel("b");

    auto const e = id(slot);
    EXPECT_EQ(written(), (Records{
                             announcementOf(id(root), 258, bytesOf("a", id(config)), e),
                             announcementOf(id(root), 258, bytesOf("b", nobody), id(bare)),
                             record(e, 258, bytesOf(1.5)),
                             pieceOf(e, 260, "one"),
                             pieceOf(e, 261, "two"),
                             pieceOf(e, 262, "three"),
                             pieceOf(e, 264, "four"),
                             pieceOf(e, 267, "five"),
                             record(e, 387, bytesOf(2U)),
                             record(id(root), -258, bytesOf("b")),
                         }));
}

TEST_F(RecordOutput, SupportedFanTray) {
    auto const tray = known<Fan::SupportedFanTray>();
    auto const properties = known<Cooling::FanProperties>();
    tray->modelNameIs("model");
    tray->modelNameIs("");
    tray->fanIs(FanLabel(32), properties);
    tray->fanDel(FanLabel(32));
    tray->fanSupportedInSystemIs(false);
    tray->fanOutOfDateInSystemIs(true);

    auto const e = id(tray);
    EXPECT_EQ(written(), (Records{
                             pieceOf(e, 258, "model"),
                             pieceOf(e, 258, ""),
                             record(e, 259, bytesOf(32_u8, id(properties))),
                             record(e, -259, bytesOf(32_u8)),
                             fixedRecord(e, 260, bytesOf(0_u8)),
                             fixedRecord(e, 261, bytesOf(1_u8)),
                         }));
}

TEST_F(RecordOutput, SlotConfigRoot) {
    auto const root = known<Fan::Config>();
    auto const tray = root->supportedFanTrayIs("tray");
    auto const slot = root->slotConfigIs("slot");
    root->fanIdToFanTrayIs(9, tray);
    root->defaultFanTrayIs(tray);
    root->fanIdToFanTrayDel(9);
    root->supportedFanTrayDel("tray");
    root->slotConfigDel("slot");

    auto const e = id(root);
    EXPECT_EQ(written(), (Records{
                             announcementOf(e, 258, bytesOf("tray"), id(tray)),
                             announcementOf(e, 262, bytesOf("slot"), id(slot)),
                             record(e, 259, bytesOf(9_u8, id(tray))),
                             record(e, 260, bytesOf(id(tray))),
                             record(e, -259, bytesOf(9_u8)),
                             record(e, -258, bytesOf("tray")),
                             record(e, -262, bytesOf("slot")),
                         }));
    expectIvroDescRecords(root, 261);
}

TEST_F(RecordOutput, ControllerConfigRoot) {
    auto const root = known<Controller::Config>();
    auto const desc = root->ivroDescIs("bus", nullptr, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    written();
    auto const chip = root->fanControllerIs("chip", "m", desc, Fru::GenerationId(0x01020304));
    chip->resetRequestIs(true);
    chip->readyIs(true);
    root->fanControllerDel("chip");

    auto const arguments = bytesOf("chip", "m", id(desc), 0x01020304U);
    EXPECT_EQ(written(), (Records{
                             announcementOf(id(root), 258, arguments, id(chip)),
                             fixedRecord(id(chip), 392, bytesOf(1_u8)),
                             fixedRecord(id(chip), 393, bytesOf(1_u8)),
                             record(id(root), -258, bytesOf("chip")),
                         }));
    expectIvroDescRecords(root, 259);
}

TEST_F(RecordOutput, FansOfEitherKindOfController) {
    auto const config = known<Cooling::FanConfig>();
    auto const status = known<Cooling::FanStatus>();
    auto const pins = synced(make<Controller::SmbusControllerStatus>("s", nullptr));
    auto const pin = pins->gpioIs("p", Gpio::PinId(1), 1);
    Ptr<Controller::ControllerConfig> const controllers[] = {known<Controller::ControllerConfig>(),
                                                             synced(makeController())};
    for (auto const& controller : controllers) {
        auto const fan =
            controller->fanConfigIs("left", Controller::FanId(5), Controller::FanConfigGroupId(6),
                                    70000, 8, config, status, true, 9, 10, pin);
        fan->configGroupIdIs(Controller::FanConfigGroupId(16));
        fan->expectedFanRpmRangeIs(range(40));
        fan->expectedFanRpmRangeDel(40);
        controller->fanConfigDel(Controller::FanId(5));

        auto const arguments = bytesOf("left", 5_u8, 6_u8, 70000U, 8_u8, id(config), id(status),
                                       1_u8, 9_u8, 10_u8, id(pin));
        EXPECT_EQ(written(), (Records{
                                 announcementOf(id(controller), 258, arguments, id(fan)),
                                 record(id(fan), 260, bytesOf(16_u8)),
                                 rangeRecord(id(fan), 40),
                                 record(id(fan), -269, bytesOf(40_u8)),
                                 record(id(controller), -258, bytesOf(5_u8)),
                             }));
    }
}

TEST_F(RecordOutput, SensorsAndPinsOfAController) {
    auto const chip = synced(makeController());
    auto const a = known<Temperature::TempSensorConfig>();
    auto const b = known<Temperature::TempSensorStatus>();
    auto const c = known<Power::VoltageRailConfig>();
    auto const d = known<Power::VoltageRailStatus>();
    auto const temp = chip->tempSensorConfigIs(Controller::TempSensorId(1), a, b);
    auto const volt = chip->voltageSensorConfigIs(Controller::VoltageSensorId(2), c, d);
    auto const pin = chip->gpioIs("pin", Gpio::PinId(3), 4, Gpio::PinConfig::activeLow,
                                  Gpio::PinConfig::input, 5);
    auto const nan = std::numeric_limits<double>::quiet_NaN();
    temp->alertDisabledIs(true);
    temp->shutdownTempOverrideIs(Units::Celsius(85.5));
    temp->shutdownTempOverrideIs(Units::Celsius(nan));
    chip->tempSensorConfigDelAll();
    chip->voltageSensorConfigDelAll();
    chip->gpioDelAll();

    auto const e = id(chip);
    EXPECT_EQ(written(),
              (Records{
                  announcementOf(e, 389, bytesOf(1_u8, id(a), id(b)), id(temp)),
                  announcementOf(e, 390, bytesOf(2_u8, id(c), id(d)), id(volt)),
                  announcementOf(e, 391, bytesOf("pin", 3_u8, 4_u8, 1U, 0U, 5U), id(pin)),
                  fixedRecord(id(temp), 261, bytesOf(1_u8)),
                  record(id(temp), 262, bytesOf(85.5)),
                  record(id(temp), 262, bytesOf(nan)),
                  record(e, -389, bytesOf(1_u8)),
                  record(e, -390, bytesOf(2_u8)),
                  record(e, -391, bytesOf(3_u8)),
              }));
}

TEST_F(RecordOutput, ControllerStatusAndItsRoot) {
    auto const config = synced(makeController());
    auto const root = known<Controller::Status>();
    auto const chip = root->fanControllerIs("chip", config);
    auto const pin = chip->gpioIs("pin", Gpio::PinId(3), 4);
    chip->stateIs(Controller::SmbusControllerStatus::failed);
    chip->resetCountIs(0xfffffffe);
    chip->gpioDel(Gpio::PinId(3));
    root->fanControllerDel("chip");

    auto const e = id(chip);
    EXPECT_EQ(written(), (Records{
                             announcementOf(id(root), 258, bytesOf("chip", id(config)), e),
                             announcementOf(e, 259, bytesOf("pin", 3_u8, 4_u8), id(pin)),
                             record(e, 260, bytesOf(2U)),
                             fixedRecord(e, 261, bytesOf(0xfffffffeU)),
                             record(e, -259, bytesOf(3_u8)),
                             record(id(root), -258, bytesOf("chip")),
                         }));
}

TEST_F(RecordOutput, CreationRecordsOfTheSlotTypes) {
    auto const name = bytesOf("n");
    auto const slot = make<Fan::SlotConfig>("n");
    expectCreation(slot, bytesOf("Hardware::Fan::SlotConfig", "Hardware::FdlConfig"), name);
    expectCreation(make<Fan::SlotStatus>("n", slot),
                   bytesOf("Hardware::Fan::SlotStatus", "Hardware::FdlStatus"),
                   name + bytesOf(id(slot)), 1);
    expectCreation(make<Fan::SupportedFanTray>("n"), bytesOf("Hardware::Fan::SupportedFanTray"),
                   name);
    expectCreation(make<Fan::Config>("n"), bytesOf("Hardware::Fan::Config"), name);
    expectCreation(make<Fan::Status>("n"), bytesOf("Hardware::Fan::Status"), name);
}

TEST_F(RecordOutput, CreationRecordsOfTheControllerTypes) {
    using namespace Controller;
    auto const name = bytesOf("n");
    auto const fanStatus = known<Cooling::FanStatus>();
    auto const tempStatus = known<Temperature::TempSensorStatus>();
    auto const rail = known<Power::VoltageRailConfig>();
    auto const chip = make<SmbusControllerConfig>("n", "m", nullptr, Fru::GenerationId(7));

    auto const fan = name + bytesOf("left", 5_u8, 6_u8, 7U, 8_u8, nobody, id(fanStatus), 1_u8, 9_u8,
                                    10_u8, nobody);
    expectCreation(Ptr(new FanConfig("n", "left", FanId(5), FanConfigGroupId(6), 7, 8, nullptr,
                                     fanStatus, true, 9, 10, nullptr)),
                   bytesOf("Hardware::FanController::FanConfig"), fan, 11);
    expectCreation(make<TempSensorConfig>(TempSensorId(3), nullptr, tempStatus),
                   bytesOf("Hardware::FanController::TempSensorConfig"),
                   bytesOf(3_u8, nobody, id(tempStatus)), 3);
    expectCreation(make<VoltageSensorConfig>(VoltageSensorId(4), rail, nullptr),
                   bytesOf("Hardware::FanController::VoltageSensorConfig"),
                   bytesOf(4_u8, id(rail), nobody), 3);
    expectCreation(make<ControllerConfig>("n"),
                   bytesOf("Hardware::FanController::ControllerConfig"), name);
    expectCreation(chip,
                   bytesOf("Hardware::FanController::SmbusControllerConfig",
                           "Hardware::FanController::ControllerConfig"),
                   name + bytesOf("m", nobody, 7U), 3);
    expectCreation(make<SmbusControllerStatus>("n", chip),
                   bytesOf("Hardware::FanController::SmbusControllerStatus"),
                   name + bytesOf(id(chip)), 1);
    expectCreation(make<Config>("n"), bytesOf("Hardware::FanController::Config"), name);
    expectCreation(make<Status>("n"), bytesOf("Hardware::FanController::Status"), name);
}

TEST_F(RecordOutput, AnUnknownArgumentGoesFirstAndTheRecordIsWrittenAgainWhole) {
    auto const configOf = [&](Ptr<Fan::SlotConfig> const& config) {
        return creationOf(bytesOf("Hardware::Fan::SlotConfig", "Hardware::FdlConfig"), bytesOf("c"),
                          id(config));
    };
    auto const root = known<Fan::Status>();
    auto const first = make<Fan::SlotConfig>("c");
    auto const member = root->slotStatusIs("s", first);
    EXPECT_EQ(written(),
              (Records{configOf(first),
                       announcementOf(id(root), 258, bytesOf("s", id(first)), id(member))}));

    auto const second = make<Fan::SlotConfig>("c");
    auto const orphan = make<Fan::SlotStatus>("s", second);
    demuxer->publish(orphan);
    EXPECT_EQ(written(),
              (Records{configOf(second),
                       creationOf(bytesOf("Hardware::Fan::SlotStatus", "Hardware::FdlStatus"),
                                  bytesOf("s", id(second)), id(orphan))}));
}

} // namespace
} // namespace OutputTest
