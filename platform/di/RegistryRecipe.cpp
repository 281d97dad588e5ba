/*
 * Turns registry metadata into a binding recipe, returning a class's own stored recipe unchanged
 * and otherwise assembling one from its factory and interfaces.
 */
#include "platform/di/RegistryRecipe.h"

#include "platform/core/Errors.h"
#include "platform/core/RegistryLookup.h"

namespace Platform {

namespace {

ContractCast RegistryCast(const ClassInfo& info, std::type_index target) {
    // The lambda keeps this pointer, not a copy, so the ClassInfo must outlive the recipe.
    const ClassInfo* self = &info;
    return ContractCast{TypeIdOf(target),
                        [self, target](void* object) { return self->CastTo(object, target); }};
}

}  // namespace

BindingRecipe RecipeOf(const ClassInfo& info) {
    if (const BindingRecipe* own = info.GetMeta<BindingRecipe>(false)) return *own;
    if (!info.Type())
        throw NotSupportedError("Cannot bind '" + info.FullName() + "': it has no C++ type");
    const std::type_index type = *info.Type();
    BindingRecipe recipe;
    recipe.concrete = TypeIdOf(type);
    // A class the registry cannot create still gets a recipe, with `create` left unset.
    if (info.CanCreate()) {
        const ClassInfo* self = &info;
        recipe.create = [self](DiContainer&) { return self->Create().ptr; };
    }
    recipe.self = RegistryCast(info, type);
    for (const ClassInfo* face : info.Interfaces())
        if (face->Type()) recipe.interfaces.push_back(RegistryCast(info, *face->Type()));
    return recipe;
}

}  // namespace Platform
