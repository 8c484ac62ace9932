/*
 * Defines _fwkType for the identifiers and units through one template, which keeps the descriptor
 * headers out of Identifiers.h.
 */
#include <Zym/GenericIfValue.h>
#include <ZymModel/Type/Descriptor.h>
#include <ZymSiblings/Identifiers.h>
#include <ZymSiblings/Registration.h>

namespace {

// Each T makes a ValueDescriptor type of its own, so two identifiers with the same number type,
// such as FanId and SmbusId, still get descriptors of different types.
template <class T>
Zym::ZymType* descriptor() {
    return Zym::Model::singleton<Zym::Model::ValueDescriptor<Zym::GenericIfValue<T>>>(
        zymInitSiblings);
}

} // namespace

Zym::ZymType* Hardware::FanLabel::_fwkType() { return descriptor<FanLabel>(); }
Zym::ZymType* Hardware::OrlixAccelId::_fwkType() { return descriptor<OrlixAccelId>(); }
Zym::ZymType* Hardware::OrlixAgentId::_fwkType() { return descriptor<OrlixAgentId>(); }
Zym::ZymType* Hardware::SmbusId::_fwkType() { return descriptor<SmbusId>(); }
Zym::ZymType* Hardware::SmbusDeviceId::_fwkType() { return descriptor<SmbusDeviceId>(); }
// Inside the body, PinId is looked up in the struct itself, so the short name is enough here and
// for the nested namespaces below.
Zym::ZymType* Hardware::Gpio::PinId::_fwkType() { return descriptor<PinId>(); }
Zym::ZymType* Hardware::FanController::FanId::_fwkType() { return descriptor<FanId>(); }
Zym::ZymType* Hardware::FanController::FanConfigGroupId::_fwkType() {
    return descriptor<FanConfigGroupId>();
}
Zym::ZymType* Hardware::FanController::TempSensorId::_fwkType() {
    return descriptor<TempSensorId>();
}
Zym::ZymType* Hardware::FanController::VoltageSensorId::_fwkType() {
    return descriptor<VoltageSensorId>();
}
Zym::ZymType* Fru::GenerationId::_fwkType() { return descriptor<GenerationId>(); }
Zym::ZymType* Units::Celsius::_fwkType() { return descriptor<Celsius>(); }
