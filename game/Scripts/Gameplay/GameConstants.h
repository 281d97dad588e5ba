#pragma once
// Fixed texts shared by the gameplay core and the game shell: scene names, interaction tags,
// hazard tags, the figure's bone and effect names, skin lists and a few keys. Tags are
// compared exactly (case-sensitive) with the entries of an object's ComponentTag. Two texts
// here are not ComponentTag tags: ADD_AND_REMOVE_TAG_AFTER and ADDTAGTOCHILD are behaviour
// keys, ELECTRUCUTEDMOUTH is a skin and GROUND an engine object tag.
#include <string>
#include <vector>

namespace Game::Scripts::Gameplay {

struct GameConstants {
    static inline const std::string Gameplay = "2.Gameplay";
    static inline const std::string Main = "1.MainScene";
    static inline const std::string IgnoreBone = "Ignored Bone";
    static inline const std::string GameTimer = "GameTimer";
    static const std::vector<std::string> AgentFace;  // "face/face1" .. "face/face36"
    static inline const std::vector<std::string> AgentHead = {
        "head/head", "head/head2", "head_burning", "head_burning2", "head_ice", "head_ice2"};
    static inline const std::vector<std::string> DontBreakOnExplodeBones = {"mouth"};
    static inline const std::vector<std::string> DontAddBalanceForTheseBones = {
        "arm_L", "arm_R", "target", "pupil_R", "pupil_L"};
    static inline const std::string GrayscaleAmount = "_GrayscaleAmount";
    // The store's page of this application (path "/store/apps/details", query "id").
    static inline const std::string GGStoreURL =
        "https://play.google.com/store/apps/details?id=com.ragdollpuzzle.game";

    static std::string GetRandomAgentFace();
    static std::string GetRandomAgentHead();

    struct TagsStaticValue {
        static inline const std::string AXE = "tapaxe";
        static inline const std::string BUTTRESS = "tapbuttress";
        static inline const std::string SAW = "tapsaw";
        static inline const std::string BOW = "tapbow";
        static inline const std::string MINE = "tapmine";
        static inline const std::string TANK = "taptank";
        static inline const std::string PUMP = "tappump";
        static inline const std::string LIGHTER = "taplighter";
        static inline const std::string WATER = "water";
        static inline const std::string DRAGSWORD = "dragsword";
        static inline const std::string DRAGFRAMETHROWER = "framethrower";
        static inline const std::string DRAGHORIZONTALPOISON = "draghorizontalpoison";
        static inline const std::string DRAGHORIZONTAL = "draghorizontal";
        static inline const std::string DRAGVERTICAL = "dragvertical";
        static inline const std::string DRAGGABLE = "draggable";
        static inline const std::string DRAGLAZEGUN = "draglazegun";
        static inline const std::string AGENTDRAGGABLE = "agent_draggable";
        static inline const std::string TAP = "tap";
        static inline const std::string AGENT = "agent";
        static inline const std::string ADD_AND_REMOVE_TAG_AFTER = "add_and_remove_tag_after";
        static inline const std::string TAPROCKET = "taprocket";
        static inline const std::string TAPDROP = "tapdrop";
        static inline const std::string ADDTAGTOCHILD = "add_tag_to_child";
        static inline const std::string TAPDROPBLADE = "tapdropblade";
        static inline const std::string TAPICE = "tapice";
        static inline const std::string TAPGRENADE = "tapgrenade";
        static inline const std::string TAPSPACESHIP = "tapspaceship";
        static inline const std::string LEVEL35OBSTACLES = "taplevel35obstacles";
        static inline const std::string LEVEL40FLAME = "level43flame";
        static inline const std::string ELECTRICPOWER = "electric_power";
    };

    struct TagsObstacles {
        static inline const std::string EXPLOSION = "explosion";
        static inline const std::string ATTACK = "attack";
        static inline const std::string ELECTRUCUTED = "electrocuted";
        static inline const std::string ELECTRUCUTEDMOUTH = "mouth/mouth3";
        static inline const std::string GROUND = "Ground";
    };

    struct TagsAgentBodyPart {
        static inline const std::string HEAD = "head";
        static inline const std::string HIP = "hip";
        static inline const std::string LEFTARM_UP = "arm_L";
        static inline const std::string LEFTARM_DOWN = "fore_arm_L";
        static inline const std::string RIGHTARM_UP = "arm_R";
        static inline const std::string RIGHTARM_DOWN = "fore_arm_R";
        // One text; a bone matches when its name is a part of it.
        static inline const std::string DEACTIVEHINGEJOINT =
            "thigh_L,calf_L,thigh_R,calf_R,hip,arm_L,arm_R";
        static inline const std::string WATER_DROP = "WaterDrop";
        static inline const std::string DIZZY_EFFECT = "Dizzy Effect";
    };
};

}  // namespace Game::Scripts::Gameplay
