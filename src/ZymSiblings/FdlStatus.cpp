/*
 * Sends each setter of FdlStatus to assign with a schema entry of its own, so related attributes,
 * such as an error and its wording, have to be set by separate calls.
 */
#include <ZymModel/Type/Define.h>
#include <ZymSiblings/FdlStatus.h>
#include <ZymSiblings/Registration.h>

namespace Hardware {

using namespace Zym::Model;

// Takes just a name: the strings start from their default constructor, the rest from the
// initializers in the header.
FdlStatus::FdlStatus(Zym::Name name) : Entity(std::move(name)) {}

void FdlStatus::lastPresentTimeIs(double const& lastPresentTime) {
    assign<Schema::LastPresentTime>(*this, lastPresentTime);
}

void FdlStatus::fdlIs(Zym::String8 fdl) { assign<Schema::Fdl>(*this, fdl); }

void FdlStatus::compressedFdlIs(Zym::String8 compressedFdl) {
    assign<Schema::CompressedFdl>(*this, compressedFdl);
}

void FdlStatus::compressedFdlPart2Is(Zym::String8 compressedFdlPart2) {
    assign<Schema::CompressedFdlPart2>(*this, compressedFdlPart2);
}

void FdlStatus::prefdlIs(Zym::String8 prefdl) { assign<Schema::Prefdl>(*this, prefdl); }

// The parameter's type is the enum, while Schema::FdlError is the attribute of the same name.
void FdlStatus::fdlErrorIs(FdlError fdlError) { assign<Schema::FdlError>(*this, fdlError); }

void FdlStatus::fdlErrorStrIs(Zym::String8 fdlErrorStr) {
    assign<Schema::FdlErrorStr>(*this, fdlErrorStr);
}

void FdlStatus::confirmFieldLenIs(unsigned confirmFieldLen) {
    assign<Schema::ConfirmFieldLen>(*this, confirmFieldLen);
}

void FdlStatus::confirmFieldOffsetIs(unsigned confirmFieldOffset) {
    assign<Schema::ConfirmFieldOffset>(*this, confirmFieldOffset);
}

void FdlStatus::confirmStrIs(Zym::String8 confirmStr) {
    assign<Schema::ConfirmStr>(*this, confirmStr);
}

// The prefix FdlStatus:: is relative to Hardware, so this stands inside the namespace; the macros
// below spell the namespace out.
ZYM_DEFINE_ENUM(FdlStatus::, FdlStatus_, FdlError, zymInitSiblings)

} // namespace Hardware

ZYM_DEFINE_GENERIC_IF(Hardware::FdlStatus, Zym::GenericIfEntity, ZYM_FDL_STATUS_NAMES, ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware, FdlStatus, ZYM_FDL_STATUS_NAMES, zymInitSiblings);
