#pragma once
// MemberInfo: one member of a record or column-table class as the table reader sees it: its
// exact name, its cell type, get/set through std::any, its address (sub-tables are filled in
// place) and its declaration records. Built from the class registry's fields that were
// registered through BlueprintClassBuilder (which attaches the BlueprintMemberRecord).
#include <any>
#include <functional>
#include <string>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/TypeDescriptor.h"
#include "platform/core/FieldInfo.h"

namespace Quellspan::BlueprintReader::Converter {

// Field metadata attached by BlueprintClassBuilder; `object` is the declaring-class part.
struct BlueprintMemberRecord {
    const TypeConversion::TypeDescriptor* type = nullptr;
    std::function<void*(void* object)> address;
    std::function<std::any(const void* object)> get;
    std::function<void(void* object, std::any&& value)> set;
    // Resets the member to a default-constructed value.
    std::function<void(void* object)> reset;
};

struct MemberInfo {
    std::string MemberName;
    const TypeConversion::TypeDescriptor* MemberType = nullptr;
    const Platform::FieldInfo* Field = nullptr;
    const BlueprintMemberRecord* Record = nullptr;

    std::any GetValue(Platform::ObjectRef object) const {
        return Record->get(Field->Adjust(object));
    }
    // An empty value resets the member to its type's default.
    void SetValue(Platform::ObjectRef object, std::any value) const {
        void* target = Field->Adjust(object);
        if (value.has_value()) {
            Record->set(target, std::move(value));
        } else {
            Record->reset(target);
        }
    }
    void* Address(Platform::ObjectRef object) const {
        return Record->address(Field->Adjust(object));
    }
    template <class A>
    bool IsDefined() const {
        return Field->GetMeta<A>() != nullptr;
    }
};

}  // namespace Quellspan::BlueprintReader::Converter
