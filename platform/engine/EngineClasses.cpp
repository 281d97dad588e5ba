/*
 * Describes the math types and base component classes to a registry, and creates or copies
 * components known only by class name. CreateByRegistry stamps the class's full name on the new
 * component, and CloneByRegistry finds the class again by that stamp. Both read
 * Registry::Instance(), while the Register functions fill whichever registry they are given.
 */
#include "platform/engine/EngineClasses.h"

#include "platform/core/Registry.h"
#include "platform/engine/EngineDetail.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace Platform {

void RegisterMathTypes(Registry& reg) {
    // Each type is checked separately: a registry that already holds Vector2 still gains the other
    // three.
    if (!reg.Find<Vector2>())
        reg.Add<Vector2>("Vector2", "Platform.Vector2")
            .ValueType()
            .Field("x", &Vector2::x)
            .Field("y", &Vector2::y);
    if (!reg.Find<Vector3>())
        reg.Add<Vector3>("Vector3", "Platform.Vector3")
            .ValueType()
            .Field("x", &Vector3::x)
            .Field("y", &Vector3::y)
            .Field("z", &Vector3::z);
    if (!reg.Find<Color>())
        reg.Add<Color>("Color", "Platform.Color")
            .ValueType()
            .Field("r", &Color::r)
            .Field("g", &Color::g)
            .Field("b", &Color::b)
            .Field("a", &Color::a);
    if (!reg.Find<Rect>())
        reg.Add<Rect>("Rect", "Platform.Rect")
            .ValueType()
            .Field("x", &Rect::x)
            .Field("y", &Rect::y)
            .Field("width", &Rect::width)
            .Field("height", &Rect::height);
}

void RegisterEngineClasses(Registry& registry) {
    RegisterMathTypes(registry);
    // Added before Transform, which names it as its base.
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
    // Checked before anything is constructed; it also throws when Component itself is not
    // registered.
    if (!base || !info->IsAssignableTo(*base))
        throw InvalidCastError("'" + std::string(typeName) + "' is not a component class");
    std::unique_ptr<Component> c = reg.CreateUnique<Component>(*info);
    // Stores the full name even if the caller passed another form, because CloneByRegistry
    // searches by full name.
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
    // Carries over what lies outside the registered fields. Without the type name, the copy would
    // have neither cloner nor name, and cloning it again would throw NotSupportedError.
    ComponentAccess::CopySettings(original, copy.get());
    return copy;
}

}  // namespace Detail
}  // namespace Platform
