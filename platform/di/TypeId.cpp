/*
 * Hands out type ids from one mutex-guarded table and looks up readable type names, trying each
 * source in turn until one answers.
 */
#include "platform/di/TypeId.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/core/ClassInfo.h"
#include "platform/core/RegistryLookup.h"

namespace Platform {

namespace {

struct TypeTable {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::uint32_t> ids;
    std::function<std::string(std::type_index)> nameProvider;
};

// Built on first use, so static initializers in other files can already ask for ids.
TypeTable& Table() {
    static TypeTable table;
    return table;
}

std::string Demangle(const char* name) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

}  // namespace

TypeId TypeIdOf(std::type_index type) {
    TypeTable& table = Table();
    std::lock_guard lock(table.mutex);
    // The size is read before the insert, so the first type gets 0 and the next 1; a known type
    // keeps its id.
    auto it = table.ids.try_emplace(type, static_cast<std::uint32_t>(table.ids.size())).first;
    return TypeId(it->second, type);
}

std::string TypeName(std::type_index type) {
    std::function<std::string(std::type_index)> provider;
    {
        // Copied under the lock but called outside it, so a provider may itself call TypeIdOf
        // without deadlocking.
        std::lock_guard lock(Table().mutex);
        provider = Table().nameProvider;
    }
    if (provider) {
        std::string name = provider(type);
        if (!name.empty()) return name;
    }
    if (const ClassInfo* info = Registry::Instance().Find(type)) return info->FullName();
    return Demangle(type.name());
}

void SetTypeNameProvider(std::function<std::string(std::type_index)> provider) {
    std::lock_guard lock(Table().mutex);
    Table().nameProvider = std::move(provider);
}

}  // namespace Platform
