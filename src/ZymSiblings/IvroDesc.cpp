/*
 * Builds an IvroDesc from a complete set of values and sends each later change through assign. The
 * constructor writes the fields directly, without assign or the setters. The device has no setter,
 * so it is given once, at construction.
 */
#include <ZymModel/Type/Define.h>
#include <ZymSiblings/IvroDesc.h>
#include <ZymSiblings/Registration.h>

namespace SmbusIvro {

using namespace Zym::Model;

// Distinct identifier types make a mix-up of accelerator, bus, device and agent a compile error.
// The two delays share a type, as do the two flags, so their order is up to the caller: writeDelay
// comes before readDelay.
IvroDesc::IvroDesc(Zym::Name name, Zym::Ptr<Hardware::SmbusDevice> const& device,
                   Hardware::OrlixAccelId orlixAccelId, Hardware::SmbusId busId,
                   Hardware::SmbusDeviceId deviceId, Hardware::SmbusAddrSize addrSize,
                   bool writeNoStopReadCurrent, Hardware::SmbusDelay writeDelay,
                   Hardware::SmbusDelay readDelay, bool bug30005ExtraDelays,
                   Hardware::SmbusTimeout busTimeout, Hardware::OrlixAgentId smbusAgentId)
    : Entity(std::move(name)), device_(device), orlixAccelId_(orlixAccelId), busId_(busId),
      deviceId_(deviceId), addrSize_(addrSize), writeNoStopReadCurrent_(writeNoStopReadCurrent),
      writeDelay_(writeDelay), readDelay_(readDelay), bug30005ExtraDelays_(bug30005ExtraDelays),
      busTimeout_(busTimeout), smbusAgentId_(smbusAgentId) {}

// Schema::OrlixAccelId is the attribute and Hardware::OrlixAccelId the type of its value; the
// qualification keeps them apart.
void IvroDesc::orlixAccelIdIs(Hardware::OrlixAccelId orlixAccelId) {
    assign<Schema::OrlixAccelId>(*this, orlixAccelId);
}

// The body does not compare busId with SmbusId::max; it just passes the value on.
void IvroDesc::busIdIs(Hardware::SmbusId busId) { assign<Schema::BusId>(*this, busId); }

void IvroDesc::deviceIdIs(Hardware::SmbusDeviceId deviceId) {
    assign<Schema::DeviceId>(*this, deviceId);
}

void IvroDesc::addrSizeIs(Hardware::SmbusAddrSize addrSize) {
    assign<Schema::AddrSize>(*this, addrSize);
}

void IvroDesc::writeNoStopReadCurrentIs(bool writeNoStopReadCurrent) {
    assign<Schema::WriteNoStopReadCurrent>(*this, writeNoStopReadCurrent);
}

void IvroDesc::writeDelayIs(Hardware::SmbusDelay writeDelay) {
    assign<Schema::WriteDelay>(*this, writeDelay);
}

void IvroDesc::readDelayIs(Hardware::SmbusDelay readDelay) {
    assign<Schema::ReadDelay>(*this, readDelay);
}

void IvroDesc::bug30005ExtraDelaysIs(bool bug30005ExtraDelays) {
    assign<Schema::Bug30005ExtraDelays>(*this, bug30005ExtraDelays);
}

void IvroDesc::busTimeoutIs(Hardware::SmbusTimeout busTimeout) {
    assign<Schema::BusTimeout>(*this, busTimeout);
}

void IvroDesc::smbusAgentIdIs(Hardware::OrlixAgentId smbusAgentId) {
    assign<Schema::SmbusAgentId>(*this, smbusAgentId);
}

} // namespace SmbusIvro

ZYM_DEFINE_GENERIC_IF(SmbusIvro::IvroDesc, Zym::GenericIfEntity, ZYM_IVRO_DESC_NAMES, ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(SmbusIvro, IvroDesc, ZYM_IVRO_DESC_NAMES, zymInitSiblings);
