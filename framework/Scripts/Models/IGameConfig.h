#pragma once
// IGameConfig: marker of a typed configuration entry kept in the configuration asset
// (ZQXConfig). Any layer defines its own entry classes; register each in the class registry
// with .Interface<Models::IGameConfig>() so the asset's JSON can name it in "$type".
namespace Models {

class IGameConfig {
public:
    virtual ~IGameConfig() = default;
};

}  // namespace Models
