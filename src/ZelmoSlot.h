#pragma once

// The fan-tray slots: namespace `Hardware::Fan`, with the roots `Config` and `Status`.
//
// A mutator `<attr>Is` does nothing for an unchanged value. Otherwise it stores the value, adds 1
// to `version()` and calls `on<Attr>` on the entity's notifiees before it returns. It checks no
// ranges. References may be null. A non-const accessor adds 1 to `accessCount()`.

#include <Zelmo/Slot/Config.h>
#include <Zelmo/Slot/SlotConfig.h>
#include <Zelmo/Slot/SlotStatus.h>
#include <Zelmo/Slot/Status.h>
#include <Zelmo/Slot/SupportedFanTray.h>
