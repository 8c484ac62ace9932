/*
 * Expands the header's list of plain entities with a defining macro, so each type declared there
 * is defined here.
 */
#include <ZymModel/Type/Define.h>
#include <ZymSiblings/PlainEntities.h>
#include <ZymSiblings/Registration.h>

#define ZYM_DEFINE_PLAIN_ENTITY(Namespace, E)                                                      \
    ZYM_DEFINE_GENERIC_IF(Namespace::E, Zym::GenericIfEntity, ZYM_NO_NAMES, ZYM_NO_NAMES)          \
    ZYM_DEFINE_ENTITY(Namespace, E, ZYM_NO_NAMES, zymInitSiblings);

ZYM_PLAIN_ENTITIES(ZYM_DEFINE_PLAIN_ENTITY)
