/*
 * Describes one device on an SMBus by its path, addressing and timing, as an entity with ten
 * settings that can be changed and listened to. A setter changes one value and NotifieeConst has
 * the callback for it, while device has neither. Schema joins field, setter and callback, and the
 * names macro repeats the ten settings for the companion types. NotifieeConst has to be complete
 * before Schema takes the addresses of its callbacks.
 */
#pragma once

#include <ZymModel/Type/Declare.h>
#include <ZymSiblings/Identifiers.h>
#include <ZymSiblings/PlainEntities.h>
#include <ZymSiblings/Smbus.h>

namespace SmbusIvro {

/// How to reach a device on an SMBus.
class ZYM_API IvroDesc : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(IvroDesc);

    IvroDesc(Zym::Name name, Zym::Ptr<Hardware::SmbusDevice> const& device,
             Hardware::OrlixAccelId orlixAccelId, Hardware::SmbusId busId,
             Hardware::SmbusDeviceId deviceId, Hardware::SmbusAddrSize addrSize,
             bool writeNoStopReadCurrent, Hardware::SmbusDelay writeDelay,
             Hardware::SmbusDelay readDelay, bool bug30005ExtraDelays,
             Hardware::SmbusTimeout busTimeout, Hardware::OrlixAgentId smbusAgentId);

    /// The device that is reached.
    Zym::Ptr<Hardware::SmbusDevice> device() const { return device_; }
    // Returns a Ptr by value, not a reference to the field, so assigning to the result does not
    // make this entity refer to another device.
    Zym::Ptr<Hardware::SmbusDevice> device() { return counted(device_); }

    /// The accelerator that drives the bus.
    Hardware::OrlixAccelId orlixAccelId() const { return orlixAccelId_; }
    // Chosen for a non-const object; through a const reference the overload above returns the
    // field without counted.
    Hardware::OrlixAccelId orlixAccelId() { return counted(orlixAccelId_); }
    // Virtual, so a derived class can act on a change, and its override also serves calls made
    // through the pointer in Schema.
    virtual void orlixAccelIdIs(Hardware::OrlixAccelId orlixAccelId);

    /// The bus.
    Hardware::SmbusId busId() const { return busId_; }
    Hardware::SmbusId busId() { return counted(busId_); }
    virtual void busIdIs(Hardware::SmbusId busId);

    /// The address on the bus.
    Hardware::SmbusDeviceId deviceId() const { return deviceId_; }
    Hardware::SmbusDeviceId deviceId() { return counted(deviceId_); }
    // Unlike the types of busId and orlixAccelId, this one sets no bounds: each number from 0 to
    // 255 fits.
    virtual void deviceIdIs(Hardware::SmbusDeviceId deviceId);

    /// The size of a register address.
    Hardware::SmbusAddrSize addrSize() const { return addrSize_; }
    Hardware::SmbusAddrSize addrSize() { return counted(addrSize_); }
    virtual void addrSizeIs(Hardware::SmbusAddrSize addrSize);

    /// Whether a read follows its write without a stop.
    bool writeNoStopReadCurrent() const { return writeNoStopReadCurrent_; }
    bool writeNoStopReadCurrent() { return counted(writeNoStopReadCurrent_); }
    virtual void writeNoStopReadCurrentIs(bool writeNoStopReadCurrent);

    /// The pause after a write.
    Hardware::SmbusDelay writeDelay() const { return writeDelay_; }
    Hardware::SmbusDelay writeDelay() { return counted(writeDelay_); }
    virtual void writeDelayIs(Hardware::SmbusDelay writeDelay);

    /// The pause after a read.
    Hardware::SmbusDelay readDelay() const { return readDelay_; }
    Hardware::SmbusDelay readDelay() { return counted(readDelay_); }
    virtual void readDelayIs(Hardware::SmbusDelay readDelay);

    /// Whether the device needs further pauses.
    bool bug30005ExtraDelays() const { return bug30005ExtraDelays_; }
    bool bug30005ExtraDelays() { return counted(bug30005ExtraDelays_); }
    virtual void bug30005ExtraDelaysIs(bool bug30005ExtraDelays);

    /// How long the bus may be held.
    Hardware::SmbusTimeout busTimeout() const { return busTimeout_; }
    Hardware::SmbusTimeout busTimeout() { return counted(busTimeout_); }
    virtual void busTimeoutIs(Hardware::SmbusTimeout busTimeout);

    /// The agent that serves the bus.
    Hardware::OrlixAgentId smbusAgentId() const { return smbusAgentId_; }
    Hardware::OrlixAgentId smbusAgentId() { return counted(smbusAgentId_); }
    virtual void smbusAgentIdIs(Hardware::OrlixAgentId smbusAgentId);

    // Names the stored name as what identifies the entity in a collection, in agreement with Key =
    // EntityName in Schema. If one changes, the other has to follow.
    ZYM_COLLECTION_MEMBER(storedName());

private:
    Zym::Ptr<Hardware::SmbusDevice> device_;
    // Fields are initialized in the order of their declaration, whatever the constructor's list
    // says; here the two orders and that of the parameters agree.
    Hardware::OrlixAccelId orlixAccelId_;
    Hardware::SmbusId busId_;
    Hardware::SmbusDeviceId deviceId_;
    Hardware::SmbusAddrSize addrSize_;
    // A bool without an initializer is indeterminate until set, so a new constructor must not
    // leave out this flag or bug30005ExtraDelays_. The identifier fields would become 0 by
    // themselves.
    bool writeNoStopReadCurrent_;
    Hardware::SmbusDelay writeDelay_;
    Hardware::SmbusDelay readDelay_;
    bool bug30005ExtraDelays_;
    Hardware::SmbusTimeout busTimeout_;
    Hardware::OrlixAgentId smbusAgentId_;
};

class ZYM_API IvroDesc::NotifieeConst : public Zym::Model::NotifieeOf<IvroDesc> {
public:
    // There is one callback for each setter, and so none for device.
    virtual void onOrlixAccelId() {}
    virtual void onBusId() {}
    virtual void onDeviceId() {}
    virtual void onAddrSize() {}
    virtual void onWriteNoStopReadCurrent() {}
    virtual void onWriteDelay() {}
    virtual void onReadDelay() {}
    virtual void onBug30005ExtraDelays() {}
    virtual void onBusTimeout() {}
    virtual void onSmbusAgentId() {}
};

// Device is a Parameter, with a field and nothing else; the others are Setting, as they are
// constructor arguments that can also be changed later. Some aliases, such as OrlixAccelId, have
// the name of a type in Hardware, so inside this struct the plain name means the attribute. The
// numbers run from 258 to 268 without a gap, one for each of the eleven entries of All.
struct IvroDesc::Schema : Zym::Model::EntityTable<IvroDesc> {
    static constexpr std::string_view qualifiedName = "SmbusIvro::IvroDesc";

    using Device = Parameter<258, "device", &Self::device_>;
    using OrlixAccelId = Setting<259, "orlixAccelId", &Self::orlixAccelId_, &Self::orlixAccelIdIs,
                                 &NotifieeConst::onOrlixAccelId, virtualOperations>;
    using BusId = Setting<260, "busId", &Self::busId_, &Self::busIdIs, &NotifieeConst::onBusId,
                          virtualOperations>;
    using DeviceId = Setting<261, "deviceId", &Self::deviceId_, &Self::deviceIdIs,
                             &NotifieeConst::onDeviceId, virtualOperations>;
    using AddrSize = Setting<262, "addrSize", &Self::addrSize_, &Self::addrSizeIs,
                             &NotifieeConst::onAddrSize, virtualOperations>;
    using WriteNoStopReadCurrent =
        Setting<263, "writeNoStopReadCurrent", &Self::writeNoStopReadCurrent_,
                &Self::writeNoStopReadCurrentIs, &NotifieeConst::onWriteNoStopReadCurrent,
                virtualOperations>;
    using WriteDelay = Setting<264, "writeDelay", &Self::writeDelay_, &Self::writeDelayIs,
                               &NotifieeConst::onWriteDelay, virtualOperations>;
    using ReadDelay = Setting<265, "readDelay", &Self::readDelay_, &Self::readDelayIs,
                              &NotifieeConst::onReadDelay, virtualOperations>;
    using Bug30005ExtraDelays = Setting<266, "bug30005ExtraDelays", &Self::bug30005ExtraDelays_,
                                        &Self::bug30005ExtraDelaysIs,
                                        &NotifieeConst::onBug30005ExtraDelays, virtualOperations>;
    using BusTimeout = Setting<267, "busTimeout", &Self::busTimeout_, &Self::busTimeoutIs,
                               &NotifieeConst::onBusTimeout, virtualOperations>;
    using SmbusAgentId = Setting<268, "smbusAgentId", &Self::smbusAgentId_, &Self::smbusAgentIdIs,
                                 &NotifieeConst::onSmbusAgentId, virtualOperations>;

    using All = Attributes<Device, OrlixAccelId, BusId, DeviceId, AddrSize, WriteNoStopReadCurrent,
                           WriteDelay, ReadDelay, Bug30005ExtraDelays, BusTimeout, SmbusAgentId>;
    using Key = EntityName;
};

// Ten rows for eleven attributes: Device is absent, as it has no setter or callback. A misspelt
// alias or accessor shows up only where a macro expands the row, not here.
#define ZYM_IVRO_DESC_NAMES(X, E)                                                                  \
    X(E, Single, OrlixAccelId, orlixAccelId)                                                       \
    X(E, Single, BusId, busId)                                                                     \
    X(E, Single, DeviceId, deviceId)                                                               \
    X(E, Single, AddrSize, addrSize)                                                               \
    X(E, Single, WriteNoStopReadCurrent, writeNoStopReadCurrent)                                   \
    X(E, Single, WriteDelay, writeDelay)                                                           \
    X(E, Single, ReadDelay, readDelay)                                                             \
    X(E, Single, Bug30005ExtraDelays, bug30005ExtraDelays)                                         \
    X(E, Single, BusTimeout, busTimeout)                                                           \
    X(E, Single, SmbusAgentId, smbusAgentId)

// Uses the list, so it has to follow its definition, and it stands inside the namespace because it
// gives just the bare class name.
ZYM_DECLARE_COMPANIONS(IvroDesc, ZYM_IVRO_DESC_NAMES);

} // namespace SmbusIvro
