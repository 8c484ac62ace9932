#include <ZymModel/Generic/ArgumentList.h>

namespace Zym::Generic {

GenericIf::List elementsOf(GenericIf const* list) {
    if (!dynamic_cast<GenericIf::List_ const*>(list))
        GenericIf::throwTypeException("Zym::GenericIf::List_");
    return *static_cast<GenericIf::List const*>(list->voidPtrIs(GenericIf::List::_fwkType()));
}

} // namespace Zym::Generic
