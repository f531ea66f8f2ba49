#pragma once
// Game time: the clocks and fixed step (Clock), per-frame routines (Routine, RoutineScheduler) and
// awaitable tasks with cancellable delays (Task, Delay, CancellationTokenSource).

#include "engine/time/CancellationToken.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Task.h"
