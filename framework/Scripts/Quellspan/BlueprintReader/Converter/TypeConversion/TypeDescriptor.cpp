/*
 * Looks a type up in the class registry before falling back to its display name, so
 * TypeDescriptor::Name and the error raised by FromJson spell the same type alike.
 */
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/TypeDescriptor.h"

namespace Quellspan::BlueprintReader::Converter::TypeConversion {

namespace detail {
std::string DescribeName(std::type_index type) {
    if (const Platform::ClassInfo* info = Platform::Registry::Instance().Find(type)) {
        return info->FullName();
    }
    return Platform::Registry::TypeDisplayName(type);
}
}  // namespace detail

std::string TypeDescriptor::Name() const {
    return detail::DescribeName(type);
}

}  // namespace Quellspan::BlueprintReader::Converter::TypeConversion
