/*
 * Fills a new FdlConfig directly in its constructor and sends each later change through assign,
 * with the schema entry that names the field, its setter and its callback.
 */
#include <ZymModel/Type/Define.h>
#include <ZymSiblings/FdlConfig.h>
#include <ZymSiblings/Registration.h>

namespace Hardware {

using namespace Zym::Model;

// The flags are not arguments; they start as false from the initializers in the header.
FdlConfig::FdlConfig(Zym::Name name, unsigned long long const& seepromOffset,
                     unsigned long long const& redundantSeepromOffset)
    : Entity(std::move(name)), seepromOffset_(seepromOffset),
      redundantSeepromOffset_(redundantSeepromOffset) {}

void FdlConfig::seepromOffsetIs(unsigned long long const& seepromOffset) {
    assign<Schema::SeepromOffset>(*this, seepromOffset);
}

void FdlConfig::redundantSeepromOffsetIs(unsigned long long const& redundantSeepromOffset) {
    assign<Schema::RedundantSeepromOffset>(*this, redundantSeepromOffset);
}

void FdlConfig::seepromEightBitAddrIs(bool seepromEightBitAddr) {
    assign<Schema::SeepromEightBitAddr>(*this, seepromEightBitAddr);
}

void FdlConfig::diagsModeIs(bool diagsMode) { assign<Schema::DiagsMode>(*this, diagsMode); }

} // namespace Hardware

// Stands outside the namespace, so its first argument spells the full name.
ZYM_DEFINE_GENERIC_IF(Hardware::FdlConfig, Zym::GenericIfEntity, ZYM_FDL_CONFIG_NAMES, ZYM_NO_NAMES)
ZYM_DEFINE_ENTITY(Hardware, FdlConfig, ZYM_FDL_CONFIG_NAMES, zymInitSiblings);
