#pragma once

// The fan controllers: namespace `Hardware::FanController`, with the roots `Config` and `Status`.
//
// A mutator `<attr>Is` does nothing for an unchanged value. Otherwise it stores the value, adds 1
// to `version()` and calls `on<Attr>` on the entity's notifiees before it returns. It checks no
// ranges. References may be null. A non-const accessor adds 1 to `accessCount()`.

#include <Zelmo/Controller/Config.h>
#include <Zelmo/Controller/ControllerConfig.h>
#include <Zelmo/Controller/ExpectedFanRpmRange.h>
#include <Zelmo/Controller/FanConfig.h>
#include <Zelmo/Controller/SmbusControllerConfig.h>
#include <Zelmo/Controller/SmbusControllerStatus.h>
#include <Zelmo/Controller/Status.h>
#include <Zelmo/Controller/TempSensorConfig.h>
#include <Zelmo/Controller/VoltageSensorConfig.h>
