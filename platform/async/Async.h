#pragma once
// Everything of platform/async in one include.
#include "platform/async/Awaitables.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Clocks.h"
#include "platform/async/Scheduler.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCombinators.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/WorkerPool.h"
