/*
 * Defines what the header declares for its three enumerations. The first two arguments are empty
 * because no class encloses them.
 */
#include <ZymModel/Type/Define.h>
#include <ZymSiblings/Registration.h>
#include <ZymSiblings/Smbus.h>

namespace Hardware {

ZYM_DEFINE_ENUM(, , SmbusAddrSize, zymInitSiblings)
ZYM_DEFINE_ENUM(, , SmbusDelay, zymInitSiblings)
ZYM_DEFINE_ENUM(, , SmbusTimeout, zymInitSiblings)

} // namespace Hardware
