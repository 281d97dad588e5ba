/*
 * Builds a working audio stack before each test and takes it down afterwards. Parts of it are
 * process-wide (content root, class registry, current content system), so SetUp fills them before
 * the objects that rely on them and TearDown puts them back. Tests then step the frames
 * themselves: RunUntil suits loads, whose length in frames is not known, and RunFor suits timed
 * behaviour such as clips and fades. The outcome is read from the pool's lists, the audio system
 * and the captured console lines.
 */
#pragma once
// A headless application with the null audio backend (real clip timing), the content of
// tests/data/foundation/content (the pooled "AudioSource" template, generated sounds, a
// prefab), the asset library, the object pool over it and an audio service made the way the
// container makes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

#include "framework/Scripts/AssetLibrary/GameAssets.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Utilities/AudioService/AudioService.h"
#include "framework/Scripts/Utilities/FoundationClasses.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "framework/Scripts/Utilities/ObjectPool/GameAssetsTemplateSource.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "framework/Scripts/Utilities/UserData/UserDataLoadedSignal.h"
#include "platform/audio/AudioClasses.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/content/ContentCatalog.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneManager.h"

namespace FoundationTest {

using Tovarin::Scripts::AssetLibrary::GameAssets;
using Tovarin::Scripts::Models::SoundSetting;
using Tovarin::Scripts::Utilities::AudioService;
using Tovarin::Scripts::Utilities::ObjectPool::GameAssetsTemplateSource;
using Tovarin::Scripts::Utilities::ObjectPool::ObjectPool;
using Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager;
using Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal;

// GoogleTest makes a new instance for each test, so pools, settings and console lines start empty
// each time.
class AudioFixture : public ::testing::Test {
protected:
    static std::filesystem::path Root() {
        return std::filesystem::path(RP_TEST_DATA_DIR) / "foundation" / "content";
    }

    void SetUp() override {
        Platform::ContentRoot::Set(Root());
        auto& reg = Platform::Registry::Instance();
        // The registry outlives a single test, so leftovers are dropped before the engine, audio
        // and foundation classes are registered again.
        reg.Clear();
        Platform::RegisterEngineClasses(reg);
        Platform::RegisterAudioClasses(reg);
        Tovarin::Scripts::Utilities::RegisterFoundationClasses(reg);
        app = std::make_unique<Platform::Application>();
        system = &Platform::AudioSystem::Install(*app, Platform::AudioBackendChoice::Null);
        // The content system and the prefab library share this one catalog, so both look keys up
        // in the same entries.
        catalog = Platform::ContentCatalog::Load(Root());
        content = std::make_unique<Platform::ContentSystem>(catalog);
        Platform::ContentSystem::SetCurrent(content.get());
        prefabs = std::make_unique<Platform::PrefabLibrary>();
        prefabs->SetCatalog(catalog);
        assets = std::make_shared<GameAssets>(*content, *prefabs);
        templates = std::make_shared<GameAssetsTemplateSource>(assets);
        pools = std::make_shared<ObjectPoolManager>(templates);
        bus = std::make_shared<Platform::SignalBus>();
        // Declared before the service is initialised, because Initialize subscribes to this
        // signal.
        bus->DeclareSignal<UserDataLoadedSignal>();
        setting = std::make_shared<SoundSetting>();
        audio = std::make_unique<AudioService>(
            bus, setting, assets, pools,
            Tovarin::Scripts::Utilities::LogService::LogService::Create());
        // No container runs here, so the hook that a container would call is called by hand.
        audio->Initialize();
    }

    void TearDown() override {
        // The service goes first, while the pools and the application it uses still exist. Some
        // tests have disposed it already or reset it, hence the null check and the need for a
        // second Dispose to do no harm.
        if (audio) audio->Dispose();
        audio.reset();
        pools.reset();
        templates.reset();
        assets.reset();
        // The current system is a plain pointer into `content`, so it is cleared before that
        // object is destroyed.
        Platform::ContentSystem::SetCurrent(nullptr);
        content.reset();
        app.reset();
        prefabs.reset();
        Platform::Registry::Instance().Clear();
        Platform::ContentRoot::ResetToDefault();
    }

    // Frames until `done` holds; the content worker gets the processor between frames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // test after the loop lets the very last frame count as well.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            app->RunFrame();
            std::this_thread::yield();
        }
        return done();
    }
    // Frames for `seconds` of unscaled time at the headless 60 Hz.
    void RunFor(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number loses
        // none: 0.15 s gives 9 frames and 0.25 s gives 15.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) app->RunFrame();
    }

    // Found by name on each call and never cached, because a scene load can destroy the holder.
    // Null means that no pool for this key exists at the moment; Spawned and Pooled then report 0.
    ObjectPool* SourcePool() const {
        Platform::GameObject* holder = Platform::GameObject::Find("[Pool] AudioSource");
        return holder ? holder->GetComponent<ObjectPool>() : nullptr;
    }
    int Spawned() const {
        ObjectPool* pool = SourcePool();
        return pool ? static_cast<int>(pool->spawnedObjects.size()) : 0;
    }
    int Pooled() const {
        ObjectPool* pool = SourcePool();
        return pool ? static_cast<int>(pool->pooledObjects.size()) : 0;
    }
    Platform::NullAudioBackend& Backend() {
        // The unchecked cast holds because SetUp installs the audio system with the null backend.
        return static_cast<Platform::NullAudioBackend&>(system->Backend());
    }
    // The level must match exactly, while the text may be any part of the line; case matters.
    size_t Count(Platform::ConsoleLevel level, std::string_view text) const {
        size_t n = 0;
        for (const auto& line : console.Lines()) {
            if (line.level == level && line.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }

    // The first member, so the capture exists before SetUp runs and is destroyed after the members
    // below.
    Platform::ConsoleCapture console;
    std::unique_ptr<Platform::Application> app;
    // Not owned: it points at the system that Install returned for `app`, so it must not be used
    // once `app` is gone.
    Platform::AudioSystem* system = nullptr;
    std::shared_ptr<const Platform::ContentCatalog> catalog;
    std::unique_ptr<Platform::ContentSystem> content;
    std::unique_ptr<Platform::PrefabLibrary> prefabs;
    std::shared_ptr<GameAssets> assets;
    std::shared_ptr<GameAssetsTemplateSource> templates;
    std::shared_ptr<ObjectPoolManager> pools;
    std::shared_ptr<Platform::SignalBus> bus;
    std::shared_ptr<SoundSetting> setting;
    std::unique_ptr<AudioService> audio;
};

}  // namespace FoundationTest
