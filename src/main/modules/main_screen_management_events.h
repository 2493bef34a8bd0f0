#pragma once
// The main screen's answers to the shelter's own services (buildings, gate, night threat, cold
// nights) and the state it pushes into the shelter view. Part of the management module: the
// entries below join its method list.

#include "main/modules/module_methods.h"

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_MANAGEMENT_EVENT_METHODS(X) \
    X(void, _sync_building_ui, (), ())              \
    X(void, _repair_gate, (), ())
