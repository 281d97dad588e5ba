/*
 * Finds and caches the table members of registered classes, reads single cells by column name or
 * index, and names types for messages. A member list is built from a class's public fields on
 * first request and then shared. The cache is keyed by class address, so it is tied to the
 * registry generation, which is compared on each lookup and again before a new list is stored.
 */
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvHelper.h"

#include <mutex>
#include <unordered_map>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/ICustomTypeConverter.h"
#include "platform/core/Console.h"
#include "platform/core/RegistryGeneration.h"
#include "platform/core/RegistryLookup.h"

namespace Quellspan::BlueprintReader {
namespace detail {
void ResetLayouts();
}

namespace Converter {
namespace {
// Guards both the cache below and the generation it was filled in; the two must change together.
std::mutex membersMutex;
std::unordered_map<const Platform::ClassInfo*, std::shared_ptr<const std::vector<MemberInfo>>>
    MemberInfosCache;
// The registry generation the cache was filled in (see Platform::RegistryGeneration).
std::uint64_t membersGeneration = 0;

// With membersMutex held.
void DropMembersOfClearedRegistry(std::uint64_t generation) {
    // With an equal generation the cached addresses still belong to the same classes; otherwise a
    // new class could be given a forgotten class's list.
    if (generation == membersGeneration) return;
    MemberInfosCache.clear();
    membersGeneration = generation;
}
}  // namespace

TypeConverterCache& CsvHelper::TypeConverterCache() {
    static Converter::TypeConverterCache cache;
    return cache;
}

std::shared_ptr<const std::vector<MemberInfo>> CsvHelper::GetAllFieldAndProperties(
    const Platform::ClassInfo& type) {
    // Read before the list is built, so a list made across a registry clear carries the older
    // number. Either another call has already moved the cache on and the list is not stored, or
    // the next call drops it.
    const std::uint64_t generation = Platform::RegistryGeneration();
    {
        std::lock_guard lock(membersMutex);
        DropMembersOfClearedRegistry(generation);
        if (auto it = MemberInfosCache.find(&type); it != MemberInfosCache.end()) {
            return it->second;
        }
    }
    auto list = std::make_shared<std::vector<MemberInfo>>();
    for (const Platform::FieldInfo* field : type.Fields()) {
        // Non-public fields are passed over silently, while a public one without its record stops
        // the whole list.
        if (!field->IsPublic()) continue;
        const auto* record = field->GetMeta<BlueprintMemberRecord>();
        if (record == nullptr) {
            throw Platform::NotSupportedError("Member " + field->Name() + " of " + type.FullName() +
                                              " was not registered as a table member");
        }
        list->push_back(MemberInfo{field->Name(), record->type, field, record});
    }
    std::lock_guard lock(membersMutex);
    // Built for a registry cleared meanwhile: not kept.
    if (generation != membersGeneration) return list;
    // Two threads may build one list; the first stored wins.
    return MemberInfosCache.emplace(&type, std::move(list)).first->second;
}

std::string CsvHelper::GetField(const CsvRow& row, std::string_view name) {
    try {
        return std::string(row.Cell(static_cast<std::size_t>(row.IndexOf(name))));
    } catch (const std::exception& e) {
        // The caller gets the same empty text for a failed look-up as for an empty cell; only the
        // console tells them apart.
        Platform::Console::Error("GetField - " + std::string(name) + ":" + e.what());
        return {};
    }
}

std::any CsvHelper::GetField(const CsvRow& row, const TypeDescriptor& type, int index) {
    // A negative index turns into a huge unsigned one, so -1 ends in the OutOfRangeError of Cell.
    return GetTypeConverter(type)->ConvertFromString(row.Cell(static_cast<std::size_t>(index)),
                                                     type);
}

void CsvHelper::ResetCaches() {
    {
        std::lock_guard lock(membersMutex);
        MemberInfosCache.clear();
    }
    // Called after membersMutex is released, so the two resets never hold this lock together.
    detail::ResetLayouts();
}

std::string CsvHelper::TypeName(std::type_index type) {
    if (const Platform::ClassInfo* info = Platform::Registry::Instance().Find(type)) {
        return info->FullName();
    }
    return Platform::Registry::TypeDisplayName(type);
}

CustomTypeConverterAttribute::CustomTypeConverterAttribute(
    const Platform::ClassInfo& converterClass) {
    const Platform::Registry& registry = converterClass.Owner();
    const Platform::ClassInfo* contract = registry.Find<ICustomTypeConverter>();
    // An interface that was never registered gives a null contract and so the same error as a
    // class that does not implement it.
    if (contract == nullptr || !converterClass.IsAssignableTo(*contract)) {
        throw Platform::InvalidOperationError("Type '" + converterClass.FullName() +
                                              "' does not implement ITypeConverter");
    }
    TypeConverter = registry.CreateShared<ICustomTypeConverter>(converterClass);
}

}  // namespace Converter
}  // namespace Quellspan::BlueprintReader
