// The records of single attributes, strings, reference maps and the value collection.

#include "InputFixture.h"

namespace Input {
namespace {

using InputValues = Fixture;

TEST_F(InputValues, EachKindOfSingleAttributeIsApplied) {
    // Eight different bytes, so that a wrong order or a cut to 32 bits would show.
    apply(record(slot, 259, U64{0x0102030405060708}));
    EXPECT_EQ(slot->redundantSeepromOffset(), 0x0102030405060708U);
    apply(record(controller, 392, true));
    EXPECT_TRUE(controller->resetRequest());
    apply(record(slotState, 266, 0xfffffffeU));
    EXPECT_EQ(slotState->confirmFieldOffset(), 0xfffffffeU);
    apply(record(slotState, 258, 1.5));
    EXPECT_EQ(slotState->lastPresentTime(), 1.5);
    apply(record(sensor, 262, -40.25));
    EXPECT_EQ(sensor->shutdownTempOverride(), Units::Celsius(-40.25));
    apply(record(fan, 260, U8{16}));
    EXPECT_EQ(fan->configGroupId(), FanConfigGroupId(16));
    apply(record(slots, 260, id(tray)));
    EXPECT_EQ(slots->defaultFanTray(), tray);
    apply(record(slots, 260, nobody));
    EXPECT_FALSE(slots->defaultFanTray());
}

TEST_F(InputValues, AnUnknownEnumeratorIsCountedAndKept) {
    apply(record(slot, 386, 5U));
    EXPECT_EQ(slot->detectionType(), Slot::SlotConfig::dmIntegrated);
    EXPECT_EQ(link->unknownEnums(), 0U);

    // The 5 before was a known value and is not counted. Now 6 is stored, 7 is only replayed and
    // 0xffffffff is an argument of a new pin, which makes three, the replay included.
    apply(record(slot, 386, 6U));
    EXPECT_EQ(static_cast<unsigned>(slot->detectionType()), 6U);
    replay(record(slot, 386, 7U));
    apply(record(controller, 391, "pin", U8{1}, U8{1}, 0xffffffffU, 1U, 0U, peerId(1)));
    EXPECT_EQ(static_cast<unsigned>(controller->gpio(PinId(1))->activeType()), 0xffffffffU);
    EXPECT_EQ(link->unknownEnums(), 3U);
}

TEST_F(InputValues, EntriesAreStoredAndRemoved) {
    auto const line = make<Fru::Gpo>("line");
    apply(record(slot, 390, U8{200}, id(line)));
    // Zero is an ordinary key. Deleting 200 twice is no error, and storing a null reference
    // removes the entry instead of keeping an empty one.
    apply(record(slot, 390, U8{0}, id(line)));
    EXPECT_EQ(slot->fanIdGpo(200), line);
    apply(record(slot, -390, U8{200}));
    apply(record(slot, -390, U8{200}));
    EXPECT_EQ(slot->fanIdGpo().size(), 1U);
    apply(record(slot, 390, U8{0}, nobody));
    EXPECT_EQ(slot->fanIdGpo().size(), 0U);

    auto const properties = make<Environment::Cooling::FanProperties>("properties");
    apply(record(tray, 259, U8{1}, id(properties)));
    apply(record(tray, 259, U8{32}, id(properties)));
    EXPECT_EQ(tray->fan(Hardware::FanLabel(32)), properties);

    apply(record(fan, 269, U8{50}, 9U, 9U, 9U, 9U));
    apply(record(fan, 269, U8{50}, 1U, 2U, 3U, 4U));
    EXPECT_EQ(fan->expectedFanRpmRange(50), Controller::ExpectedFanRpmRange(50, 1, 2, 3, 4));
    apply(record(fan, -269, U8{50}));
    EXPECT_EQ(fan->expectedFanRpmRange().size(), 0U);
}

using InputStrings = Fixture;
constexpr auto strayPiece = "a piece does not continue the string that is pending";

TEST_F(InputStrings, AStringIsSetByItsLastPiece) {
    // The number after the text says how many bytes are still to come: 4 after "ab", 2 after "cd",
    // 0 after "ef". The attribute keeps its old value until that 0. A record without any payload
    // sets the empty string.
    apply(record(tray, 258, piece(0, "ab", 4)));
    apply(record(tray, 258, piece(2, "cd", 2)));
    EXPECT_EQ(tray->modelName(), "");
    EXPECT_EQ(link->flowIns(), 1U);
    apply(record(tray, 258, piece(4, "ef", 0)));
    EXPECT_EQ(tray->modelName(), "abcdef");
    EXPECT_EQ(link->flowIns(), 0U);

    apply(record(tray, 258));
    EXPECT_EQ(tray->modelName(), "");
}

TEST_F(InputStrings, ABadPieceLeavesThePendingStringAsItWas) {
    constexpr unsigned limit = Zym::NboAttrLog::maxStreamedStringSize;
    // One byte and limit - 1 to come make exactly the limit, which is accepted.
    apply(record(tray, 258, piece(0, "a", limit - 1)));
    apply(record(tray, 258, piece(0, "ab", 2))); // A first piece starts afresh.

    // Two bytes are pending and two are due. Offset 1 does not fit; offset 2 does, but one byte
    // with none to follow falls short of the announced total.
    EXPECT_EQ(refusal(record(tray, 258, piece(1, "cd", 0))), strayPiece);
    EXPECT_EQ(refusal(record(tray, 258, piece(2, "c", 0))), strayPiece);
    EXPECT_EQ(refusal(record(tray, 258, 2U)), "the record ends too early");
    // Both exceed the limit together with the one byte sent. With 0xffffffff the sum wraps to 0 in
    // 32 bits, so it must not be formed in that width before the comparison.
    for (auto const following : {limit, 0xffffffffU})
        EXPECT_THAT(refusal(record(tray, 258, piece(0, "a", following))), HasSubstr("limit"));

    apply(record(tray, 258, piece(2, "cd", 0)));
    EXPECT_EQ(tray->modelName(), "abcd");
}

TEST_F(InputStrings, TheStringsOfTwoAttributesStayApart) {
    apply(record(slotState, 260, piece(0, "ab", 2)));
    // Pending text belongs to one attribute: offset 2 would fit the string of 260, but 262 has
    // none. Neither the complete string for 262 nor its abort may touch what 260 has gathered.
    EXPECT_EQ(refusal(record(slotState, 262, piece(2, "XY", 0))), strayPiece);
    apply(record(slotState, 262, piece(0, "whole", 0)));
    apply(marker(slotState, 262, aborts));
    apply(record(slotState, 260, piece(2, "cd", 0)));
    EXPECT_EQ(slotState->compressedFdl(), "abcd");
    EXPECT_EQ(slotState->prefdl(), "whole");
}

TEST_F(InputStrings, AnAbortOrAnEndDropsThePendingString) {
    for (auto const& [entity, string] :
         std::vector<std::pair<Ptr<Zym::Entity>, int>>{{tray, 258}, {slotState, 267}}) {
        for (auto const type : {aborts, ends}) {
            apply(record(entity, string, piece(0, "ab", 2)));
            apply(marker(entity, string, type));
            EXPECT_EQ(link->flowIns(), 0U);
            // This piece would have fitted before the marker, so its refusal shows that the text
            // is gone.
            EXPECT_EQ(refusal(record(entity, string, piece(2, "cd", 0))), strayPiece);
        }
    }
}

TEST_F(InputStrings, AStringAndATransactionOfOneEntityDoNotEndEachOther) {
    apply(marker(tray, 259, begins));
    apply(record(tray, 258, piece(0, "ab", 2)));
    apply(record(tray, 258, piece(2, "cd", 0)));
    apply(marker(tray, 258, aborts));
    ASSERT_TRUE(link->flowIn(id(tray)));
    // A string and a transaction are separate flows of the same entity. The finished string and
    // the abort for 258 leave only the one of 259.
    EXPECT_EQ(link->flowIn(id(tray))->aid(), 259);

    apply(record(tray, 258, piece(0, "ef", 2)));
    // Now the other way round: the transaction ends while the string is half received, and the
    // string must still complete.
    apply(marker(tray, 259, ends));
    apply(record(tray, 258, piece(2, "gh", 0)));
    EXPECT_EQ(tray->modelName(), "efgh");
    EXPECT_EQ(link->flowIns(), 0U);
}

} // namespace
} // namespace Input
