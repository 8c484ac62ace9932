#pragma once

/// Announces the sibling types, once, to an active introspection reactor. Not exported.
void zymInitSiblings();
