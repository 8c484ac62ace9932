#include <siblings/PlainEntities.h>
#include <siblings/Registration.h>
#include <type/Define.h>

#define ZYM_DEFINE_PLAIN_ENTITY(Namespace, E)                                                      \
    ZYM_DEFINE_GENERIC_IF(Namespace::E, Zym::GenericIfEntity, ZYM_NO_NAMES, ZYM_NO_NAMES)          \
    ZYM_DEFINE_ENTITY(Namespace, E, ZYM_NO_NAMES, zymInitSiblings);

ZYM_PLAIN_ENTITIES(ZYM_DEFINE_PLAIN_ENTITY)
