#pragma once
// A UI graphic that draws nothing but still takes touches where it lies (an invisible touch
// area).
#include "platform/ui/Graphic.h"

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

class NonDrawingGraphic : public Platform::Graphic {
public:
    void Draw(const Platform::UiDrawContext&) const override {}
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
