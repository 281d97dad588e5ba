#include "platform/engine/EngineClasses.h"

#include "platform/core/Registry.h"
#include "platform/engine/EngineDetail.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Platform {

void RegisterEngineClasses(Registry& registry) {
    registry.Add<Component>("Component", "Platform.Component").Abstract();
    registry.Add<Transform>("Transform", "Platform.Transform").Base<Component>().Abstract();
}

namespace Detail {

std::unique_ptr<Component> CreateByRegistry(std::string_view typeName) {
    const Registry& reg = Registry::Instance();
    const ClassInfo* info = reg.FindByName(typeName);
    if (!info)
        throw KeyNotFoundError("No component class named '" + std::string(typeName) +
                               "' is registered");
    const ClassInfo* base = reg.Find<Component>();
    if (!base || !info->IsAssignableTo(*base))
        throw InvalidCastError("'" + std::string(typeName) + "' is not a component class");
    std::unique_ptr<Component> c = reg.CreateUnique<Component>(*info);
    ComponentAccess::SetTypeName(c.get(), info->FullName());
    return c;
}

std::unique_ptr<Component> CloneByRegistry(const Component& original) {
    const Registry& reg = Registry::Instance();
    const ClassInfo* info = reg.FindByFullName(original.TypeName());
    if (!info) throw KeyNotFoundError("No component class named '" + original.TypeName() + "'");
    std::unique_ptr<Component> copy = reg.CreateUnique<Component>(*info);
    auto* from = const_cast<Component*>(&original);
    reg.CopyFields(reg.Ref(from), reg.Ref(copy.get()));
    ComponentAccess::CopySettings(original, copy.get());
    return copy;
}

}  // namespace Detail
}  // namespace Platform
