/*
 * Reports that an existing child was offered a constructor parameter that differs from its own.
 */
#include <ZymModel/Entity/Collection.h>

namespace Zym::Model {

void refuseReinstantiation(Entity const& child, char const* parameter, String8 const& given,
                           String8 const& current) {
    // The declaration is `[[noreturn]]`, so this call has to throw: returning would be undefined
    // behaviour.
    throwNameInUseException("Reinstantiating the entity with name " + valueToStrep(child.name()) +
                            " where constructor parameter attribute _" + parameter +
                            " has a different value of " + given + " than the current value of " +
                            current + " not allowed");
}

} // namespace Zym::Model
