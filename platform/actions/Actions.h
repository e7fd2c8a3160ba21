#pragma once

// Every action of the engine, for code that builds them.
#include "platform/actions/Action.h"
#include "platform/actions/ActionManager.h"
#include "platform/actions/Animation.h"
#include "platform/actions/CompositeActions.h"
#include "platform/actions/EaseActions.h"
#include "platform/actions/InstantActions.h"
#include "platform/actions/IntervalActions.h"
