#pragma once
// IResourceAsset: an asset read from the resources folder that wants to know when it has been
// loaded (the engine "enables" it), e.g. to build indexes over its fields. The resource loader
// calls OnEnable once, right after the fields were read. Register the interface on the class.
namespace Tovarin::Scripts::Interfaces {

class IResourceAsset {
public:
    virtual ~IResourceAsset() = default;
    virtual void OnEnable() = 0;
};

}  // namespace Tovarin::Scripts::Interfaces
