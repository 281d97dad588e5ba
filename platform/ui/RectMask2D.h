#pragma once
// RectMask2D: clips every graphic below its object to its RectTransform's rectangle on screen,
// for drawing and for pointer hits (a scroll view's viewport). Masks nest by intersection.
#include "platform/engine/Component.h"

namespace Platform {

class RectMask2D : public Component {};

}  // namespace Platform
