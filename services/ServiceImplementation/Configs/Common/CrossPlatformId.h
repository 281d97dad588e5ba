#pragma once
// CrossPlatformId: one id per platform; Id answers the running platform's (this build runs the
// Android configuration). Equality and the text form go by Id.
#include <functional>
#include <string>
#include <utility>

namespace ServiceImplementation::Configs::Common {

class CrossPlatformId {
public:
    CrossPlatformId() = default;
    CrossPlatformId(std::string iosId, std::string androidId)
        : mIosId(std::move(iosId)), mAndroidId(std::move(androidId)) {}
    virtual ~CrossPlatformId() = default;
    CrossPlatformId(const CrossPlatformId&) = default;
    CrossPlatformId& operator=(const CrossPlatformId&) = default;

    virtual std::string Id() const { return AndroidId(); }
    virtual std::string IosId() const { return mIosId; }
    virtual std::string AndroidId() const { return mAndroidId; }

    std::string ToString() const { return Id(); }
    bool operator==(const CrossPlatformId& other) const { return Id() == other.Id(); }

    std::string mIosId;
    std::string mAndroidId;
};

}  // namespace ServiceImplementation::Configs::Common

// Hashed by the running platform's id, as it compares.
template <>
struct std::hash<ServiceImplementation::Configs::Common::CrossPlatformId> {
    std::size_t operator()(
        const ServiceImplementation::Configs::Common::CrossPlatformId& id) const {
        return std::hash<std::string>()(id.Id());
    }
};
