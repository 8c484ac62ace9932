/*
 * Tallies counted objects as their memory is taken and released, and destroys an object when its
 * last reference goes.
 */
#include <Zym/PtrInterface.h>

#include <new>

namespace Zym {

namespace {
std::uint32_t live = 0;
}

bool VFPtrInterface::enableThreadSafePointers = false;

void* VFPtrInterface::operator new(std::size_t size) {
    void* const object = ::operator new(size);
    countAdd(live, 1);
    return object;
}

void VFPtrInterface::operator delete(void* object, std::size_t /*size*/) noexcept {
    countAdd(live, -1U);
    ::operator delete(object);
}

std::size_t VFPtrInterface::liveObjects() noexcept { return countAdd(live, 0); }

void PtrInterface::handleZeroRef() const noexcept {
    // Set before the delete, so that dropping a Ptr taken during destruction does not come here
    // again.
    dyingIs(true);
    delete this;
}

} // namespace Zym
