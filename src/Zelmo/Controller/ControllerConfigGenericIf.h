#pragma once

// In a header of its own, because the interface of `SmbusControllerConfig` derives from it.

#include <Zelmo/Controller/ControllerConfig.h>
#include <ZymModel/Generic/Define.h>

ZYM_DEFINE_GENERIC_IF(Hardware::FanController::ControllerConfig, Zym::GenericIfEntity,
                      ZELMO_CONTROLLER_CONFIG_NAMES, ZYM_NO_NAMES)
