#pragma once
// The catalogue's gameplay scene for the level scripts of the counted-tap props and the timed
// hazards: a sound service that records its clips, each script's fixture prefab (under
// tests/data/game/catalogue/Fixtures) loaded as a template and copied the way the level runner
// spawns a level, and a stand-in for the figure's hit handling on a body tagged "agent".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LevelFixture.h"
#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2DTypes.h"
#include "platform/physics/Rigidbody2D.h"

namespace LevelTest {

// Stands in for the figure's bone hits: a contact with a collider whose own object is tagged
// "attack" fires OnAttackedSignal; "explosion" or "electrocuted" kills, once. Unlike the
// figure, it reads the tags before the cut's listeners run, so the cut that arms a prop does
// not kill by itself.
class StandInBone : public Platform::Component, public Platform::IContactListener2D {
public:
    explicit StandInBone(std::shared_ptr<Platform::SignalBus> bus) : bus_(std::move(bus)) {}
    StandInBone(const StandInBone&) = delete;

    int kills = 0;
    int cuts = 0;
    std::vector<std::string> contacts;

    void OnCollisionEnter2D(const Platform::Collision2D& c) override {
        auto* tags = TagsOf(c);
        contacts.push_back(c.Name());
        if (!tags) return;
        // The tags as they were when the contact began: a cut that arms the prop does not kill.
        const bool attack = tags->HasTag("attack");
        const bool deadly = tags->HasTag("explosion") || tags->HasTag("electrocuted");
        if (attack) {
            ++cuts;
            bus_->Fire(G::Signal::OnAttackedSignal{});
        }
        if (deadly && kills == 0) {
            ++kills;
            bus_->Fire(G::Signal::RagdollKilledSignal{GetTransform()->Position()});
        }
    }

private:
    static GP::ComponentTag* TagsOf(const Platform::Collision2D& c) {
        return c.gameObject ? c.gameObject->GetComponent<GP::ComponentTag>() : nullptr;
    }

    std::shared_ptr<Platform::SignalBus> bus_;
};

class PropScriptFixture : public CatalogueTest::CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        Bus().Subscribe<G::Signal::RagdollKilledSignal>(
            [this](const G::Signal::RagdollKilledSignal&) { ++killed; });
        Bus().Subscribe<G::Signal::HiddenUISignal>([this] { ++hidden; });
    }
    void TearDown() override {
        templates.clear();
        CatalogueFixture::TearDown();
    }

    void InstallSceneExtra(Platform::DiContainer& c) override {
        auto sounds = std::make_shared<G::Blueprints::SoundBlueprint>();
        sounds->Deserialize(
            "Id,Value\n10,Sounds/Boom\n16,Sounds/Pick\n17,Sounds/Crack\n22,Sounds/Pump\n"
            "30,Sounds/Column\n35,Sounds/Saw\n");
        audio = std::make_shared<RecordingAudio>();
        sound = std::make_shared<GP::Services::SoundServices>(
            sounds, audio, std::make_shared<Platform::SignalBus>(),
            std::make_shared<Tovarin::Scripts::Models::SoundSetting>());
        c.Bind<GP::Services::SoundServices>().FromInstance(sound);
    }

    // A copy of the fixture prefab `Fixtures/<name>` as a root of the scene, its object ids
    // registered as the level runner registers them.
    GameObject* Spawn(const std::string& name) {
        auto assets = host->Container().Resolve<Tovarin::Scripts::AssetLibrary::IGameAssets>();
        auto prefab = assets->ForceLoadAsset<GameObject>("Fixtures/" + name);
        EXPECT_NE(prefab, nullptr) << name;
        if (!prefab) return nullptr;
        templates.push_back(prefab);
        auto* level = Platform::Object::Instantiate(prefab.get());
        spawned = level;
        for (auto* mapping : level->GetComponentsInChildren<GP::MappingObjectFromBlueprint>(true))
            PlayState()->Add(mapping->ObjectId, mapping->GetGameObject());
        return level;
    }
    GameObject* Object(const std::string& id) { return PlayState()->Get(id); }

    // Makes the object `id` a stand-in bone tagged "agent".
    StandInBone* Agent(const std::string& id) {
        Run("add_component_tag", Object(id), "agent");
        return Object(id)->AddComponent<StandInBone>(Scene().Resolve<Platform::SignalBus>());
    }

    // A direct child of the last spawned copy, active or not.
    GameObject* Child(const std::string& name) {
        auto* t = spawned ? spawned->GetTransform()->Find(name) : nullptr;
        return t ? t->GetGameObject() : nullptr;
    }

    GameObject* spawned = nullptr;
    int killed = 0;
    int hidden = 0;
    std::shared_ptr<RecordingAudio> audio;
    std::shared_ptr<GP::Services::SoundServices> sound;
    std::vector<std::shared_ptr<GameObject>> templates;
};

}  // namespace LevelTest
