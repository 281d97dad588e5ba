#pragma once
// The program's host is the platform's (platform/host/EngineHost.h), which tests at every layer
// boot too.
#include "platform/host/EngineHost.h"

using GameHost = Platform::EngineHost;
using GameHostOptions = Platform::EngineHostOptions;
