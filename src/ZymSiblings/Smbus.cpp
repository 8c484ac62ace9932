#include <siblings/Registration.h>
#include <siblings/Smbus.h>
#include <type/Define.h>

namespace Hardware {

ZYM_DEFINE_ENUM(, , SmbusAddrSize, zymInitSiblings)
ZYM_DEFINE_ENUM(, , SmbusDelay, zymInitSiblings)
ZYM_DEFINE_ENUM(, , SmbusTimeout, zymInitSiblings)

} // namespace Hardware
