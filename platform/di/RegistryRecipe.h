#pragma once
// Binding classes found through the core class registry (every concrete class derived from T,
// in the registry's order), for the bulk binders of the layers above.
//
// RecipeOf(info) prefers a BindingRecipe stored on the class itself as a metadata record
//   reg.Add<MyEvent>("MyEvent",
//   "Game.MyEvent").Base<BaseEvent>().Meta(BindingRecipe::Of<MyEvent>());
// because only that one knows the constructor dependencies (Inject) and the lifecycle hooks.
// Without it the recipe is built from the registry: the class's registered factory (default
// constructor) and its registered interfaces, cast through the registry, so multiple inheritance
// stays correct; hook interfaces count only when they are registered as interfaces of the class.
// A base class's recipe is never used for a derived class.
//
// Errors: NotSupportedError naming the class when it has no C++ type (generic definitions).
#include "platform/core/ClassInfo.h"
#include "platform/di/Binding.h"

namespace Platform {

BindingRecipe RecipeOf(const ClassInfo& info);

}  // namespace Platform
