#pragma once
// Registration of table, record and column-table classes in the class registry, with the cell
// type of each member that the table reader needs (a BlueprintMemberRecord on the field).
//
//   AddBlueprintClass<LevelRecord>(reg, "LevelRecord", "Game.Scripts.Blueprints.LevelRecord")
//       .Meta(CsvHeaderKeyAttribute("Id"))
//       .Field("Id", &LevelRecord::Id)
//       .Field("StarterBehaviour", &LevelRecord::StarterBehaviour)   // a sub-table
//       .Nested("Spawn", &LevelRecord::Spawn);                       // a nested record
//   AddBlueprintTable<LevelBlueprint>(reg, "LevelBlueprint",
//   "Game.Scripts.Blueprints.LevelBlueprint",
//                                     BlueprintReaderAttribute("Level", false,
//                                     BlueprintScope::Both));
//
// Member order is registration order (then the base class's members). Nested member types must
// be registered classes themselves. Register before any table is read.
#include <string>

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintAttributes.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/MemberInfo.h"
#include "framework/Scripts/Quellspan/BlueprintReader/IGenericBlueprintReader.h"
#include "platform/core/Registry.h"

namespace Quellspan::BlueprintReader {

template <class C>
class BlueprintClassBuilder {
public:
    explicit BlueprintClassBuilder(Platform::ClassBuilder<C> builder) : builder_(builder) {}

    template <class M, class Owner>
    BlueprintClassBuilder& Field(std::string name, M Owner::*member) {
        builder_.Field(std::move(name), member);
        builder_.FieldMeta(MakeRecord(member));
        return *this;
    }
    template <class M, class Owner>
    BlueprintClassBuilder& Nested(std::string name, M Owner::*member) {
        Field(std::move(name), member);
        builder_.FieldMeta(NestedBlueprintAttribute{});
        return *this;
    }
    template <class B>
    BlueprintClassBuilder& Base() {
        builder_.template Base<B>();
        return *this;
    }
    template <class I>
    BlueprintClassBuilder& Interface() {
        builder_.template Interface<I>();
        return *this;
    }
    template <class R>
    BlueprintClassBuilder& Meta(R record) {
        builder_.Meta(std::move(record));
        return *this;
    }
    BlueprintClassBuilder& ValueType() {
        builder_.ValueType();
        return *this;
    }
    Platform::ClassBuilder<C>& Class() { return builder_; }
    const Platform::ClassInfo& Info() const { return builder_.Info(); }

private:
    template <class M, class Owner>
    static Converter::BlueprintMemberRecord MakeRecord(M Owner::*member) {
        Converter::BlueprintMemberRecord record;
        record.type = &Converter::TypeConversion::TypeOf<M>();
        // The registry hands us the declaring class's part, which is Owner's part of C.
        record.address = [member](void* object) -> void* {
            return &(static_cast<C*>(object)->*member);
        };
        record.get = [member](const void* object) -> std::any {
            if constexpr (std::is_copy_constructible_v<M>) {
                return static_cast<const C*>(object)->*member;
            } else {
                return {};
            }
        };
        record.set = [member](void* object, std::any&& value) {
            if constexpr (std::is_move_assignable_v<M> && std::is_copy_constructible_v<M>) {
                static_cast<C*>(object)->*member = std::any_cast<M>(std::move(value));
            }
        };
        record.reset = [member](void* object) {
            if constexpr (std::is_default_constructible_v<M> && std::is_move_assignable_v<M>) {
                static_cast<C*>(object)->*member = M{};
            }
        };
        return record;
    }

    Platform::ClassBuilder<C> builder_;
};

template <class C>
BlueprintClassBuilder<C> AddBlueprintClass(Platform::Registry& registry, std::string shortName,
                                           std::string fullName) {
    return BlueprintClassBuilder<C>(registry.Add<C>(std::move(shortName), std::move(fullName)));
}

// A table class: implements IGenericBlueprintReader and carries its BlueprintReaderAttribute.
template <class C>
BlueprintClassBuilder<C> AddBlueprintTable(Platform::Registry& registry, std::string shortName,
                                           std::string fullName,
                                           std::optional<BlueprintReaderAttribute> attribute) {
    auto builder = AddBlueprintClass<C>(registry, std::move(shortName), std::move(fullName));
    builder.template Interface<IGenericBlueprintReader>();
    if (attribute) builder.Meta(*attribute);
    return builder;
}

}  // namespace Quellspan::BlueprintReader
