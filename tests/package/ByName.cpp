// Uses no symbol of libZelmo.so: linking to the package must be enough to register its types.

#include <Zym/ZymType.h>

#include <cstdlib>

int main() {
    return Zym::ZymType::typeNode("Hardware::Fan::SlotConfig") ? EXIT_SUCCESS : EXIT_FAILURE;
}
