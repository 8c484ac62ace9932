#pragma once

// The registration function of each schema. It announces the schema's types, once, to an active
// introspection reactor. Every accessor that has to make its descriptor calls it first.

void zymInitZelmoSlot();
void zymInitZelmoController();

/// The priorities of the static initialisers, which run in this order.
namespace Startup {
inline constexpr int slotSchema = 1001;
inline constexpr int controllerSchema = 1002;
} // namespace Startup
