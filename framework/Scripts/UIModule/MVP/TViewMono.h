#pragma once
// TViewMono: the base component of item views. It is an IUIView and adds nothing; item
// presenters find it (or a subclass) in a cell's object tree.
#include "framework/Scripts/UIModule/MVP/IUIView.h"
#include "platform/engine/Component.h"

namespace Tovarin::Scripts::UIModule::MVP {

class TViewMono : public Platform::Component, public IUIView {};

}  // namespace Tovarin::Scripts::UIModule::MVP
