#pragma once
// ILocalData: a persisted data class. The user-data store saves and loads one object per class
// as JSON under "LD-" + the class's short name. Init() sets a fresh instance's starting values;
// the store calls it only when nothing was stored for the class (or the stored text could not
// be read), never after a load. Register data classes with .Interface<ILocalData>().
//
// IIgnoreCreateFromReflection: marker of a data class whose loaded object must stay as the
// store cached it (the feature layer's loader then does not copy it into a bound instance).
namespace Tovarin::Scripts::Interfaces {

class ILocalData {
public:
    virtual ~ILocalData() = default;
    virtual void Init() = 0;
};

class IIgnoreCreateFromReflection {
public:
    virtual ~IIgnoreCreateFromReflection() = default;
};

}  // namespace Tovarin::Scripts::Interfaces
