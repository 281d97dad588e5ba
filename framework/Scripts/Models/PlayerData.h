#pragma once
// The player's profile as the framework knows it. PlayerState holds one PlayerData made with
// it and never replaced; the root installer binds PlayerState as a lazily made shared
// instance. No framework code reads them.
#include <memory>
#include <string>

namespace Platform {
class Texture2D;
}

namespace Tovarin::Scripts::Models {

class PlayerData {
public:
    std::string Email;
    std::string Name;
    std::string Avatar;
    std::shared_ptr<Platform::Texture2D> AvatarTexture;
};

class PlayerState {
public:
    PlayerState() : playerData_(std::make_shared<PlayerData>()) {}
    const std::shared_ptr<PlayerData>& GetPlayerData() const { return playerData_; }

private:
    std::shared_ptr<PlayerData> playerData_;
};

}  // namespace Tovarin::Scripts::Models
