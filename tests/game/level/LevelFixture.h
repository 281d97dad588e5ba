/*
 * Builds a gameplay scene whose sound output can be checked as plain text. While the scene's
 * container is filled, a SoundServices is created over a small clip table and a RecordingAudio,
 * then bound so that scripts resolve it like any other service. The fixture keeps shared pointers
 * to both, so a test can drive the service and read the recorded calls in order. A derived fixture
 * adds its own bindings through InstallLevelExtra, which runs after the sound service is bound.
 */
#pragma once
// The catalogue's gameplay scene with a sound service whose audio records its calls, for the
// level scripts' base and helpers.
#include <memory>
#include <string>
#include <vector>

#include "../core/CatalogueFixture.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "platform/core/Numbers.h"

namespace LevelTest {

namespace G = Game::Scripts;
namespace GP = Game::Scripts::Gameplay;
using Platform::GameObject;
using Platform::Vector3;

class RecordingAudio : public GameplayStage::QuietAudio {
public:
    std::vector<std::string> calls;
    void PlaySound(const std::string& name, Platform::AudioSource*) override {
        calls.push_back(name);
    }
    void PlaySound(const std::string& name, bool isLoop, float volume, float, bool) override {
        // The loop flag and volume become part of the text, so a looped Sounds/Win starts with
        // "Sounds/Win:loop:"; the unnamed float and bool are not recorded.
        calls.push_back(name + (isLoop ? ":loop:" : ":once:") + Platform::FormatNumber(volume));
    }
    void StopAllSound() override { calls.push_back("stop"); }
};

class LevelFixture : public CatalogueTest::CatalogueFixture {
protected:
    void InstallSceneExtra(Platform::DiContainer& c) override {
        auto sounds = std::make_shared<G::Blueprints::SoundBlueprint>();
        sounds->Deserialize("Id,Value\n8,Sounds/Win\n10,Sounds/Boom\n");
        audio = std::make_shared<RecordingAudio>();
        // The service gets a signal bus of its own, so signals fired on the scene's bus do not
        // reach it through this one.
        sound = std::make_shared<GP::Services::SoundServices>(
            sounds, audio, std::make_shared<Platform::SignalBus>(),
            std::make_shared<Tovarin::Scripts::Models::SoundSetting>());
        c.Bind<GP::Services::SoundServices>().FromInstance(sound);
        InstallLevelExtra(c);
    }
    virtual void InstallLevelExtra(Platform::DiContainer&) {}

    std::shared_ptr<RecordingAudio> audio;
    std::shared_ptr<GP::Services::SoundServices> sound;
};

}  // namespace LevelTest
