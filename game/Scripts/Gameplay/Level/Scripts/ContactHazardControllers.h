#pragma once
// Level scripts that arm a hazard when something touches or enters their prop. Only the
// engine's contact callbacks reach them. Sounds are "CommonSound" rows at volume 1, once; "the
// figure" is a collider that Utils::IsAgent recognises. Each is one-shot by its guard flag,
// except the spring (every entry) and the water mine (its guard is set after its 5 frames).
//
//   Level3Controller (3)    first collision: `trap` turns to local (0, 0, -100) in 0.15 s,
//                           bouncing out
//   SpringController (22)   each figure entry: "28", `trapCollider` on, "animation" once on
//                           the skeleton, an upward impulse of 1500 on every body of the
//                           entering collider's object and its children
//   PowerOutController (16) the first entry of a collider whose own tags hold "water": it gets
//                           "electrocuted", its object is switched off and on (its contacts
//                           begin anew and now electrocute the figure), "11"
//   WaterMineController(31) a figure entry: `explodeEffect` moves to the entering object, the
//                           five effects play, `explodeCollider` is on for 5 frames, then off,
//                           the guard set and the mine hidden
//   DronExplosion (28)      first collision: its tags cleared, the effect played where the
//                           drone is and the drone hidden, `rb` made dynamic
//   Level43Controller (43)  the first entry of a collider tagged "level43flame": the car
//                           explodes (effect, body hidden, `carCollider` off, `explodeCollider`
//                           on) and `lighter` falls (dynamic)
//   Lv55Controller (55)     the first entry of an object named "KHANDO": "42", "bulll" logged in
//                           cyan, the bull runs ("animation" looping) to `bullMove` in 2 s
// Object references set in the level prefab follow copies of the level. Main thread only.
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/Task.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/physics/Physics2DTypes.h"

namespace Platform {
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class Level3Controller : public Platform::Component, public Platform::IContactListener2D {
public:
    Platform::Handle<Platform::Transform> trap;
    bool isTriggered = false;

    void OnCollisionEnter2D(const Platform::Collision2D& collision) override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

class SpringController : public BaseLevelController, public Platform::IContactListener2D {
public:
    Platform::Handle<Platform::SkeletonAnimation> skeletonAnimation;
    Platform::Handle<Platform::Collider2D> trapCollider;
    bool isTriggered = false;

    static constexpr float kImpulse = 1500;
    void OnTriggerEnter2D(Platform::Collider2D* other) override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

class PowerOutController : public BaseLevelController, public Platform::IContactListener2D {
public:
    bool isPlay = false;

    void OnTriggerEnter2D(Platform::Collider2D* other) override;
};

class WaterMineController : public BaseLevelController, public Platform::IContactListener2D {
public:
    Platform::Handle<Platform::ParticleSystem> explodeEffect;
    Platform::Handle<Platform::ParticleSystem> explodeEffect2;
    Platform::Handle<Platform::ParticleSystem> explodeEffect3;
    Platform::Handle<Platform::ParticleSystem> explodeEffect4;
    Platform::Handle<Platform::ParticleSystem> explodeEffect5;
    Platform::Handle<Platform::Collider2D> explodeCollider;
    bool exploded = false;

    static constexpr int kBlastFrames = 5;
    void OnTriggerEnter2D(Platform::Collider2D* other) override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Task<> Explode(Platform::Vector3 at);
};

class DronExplosion : public Platform::Component, public Platform::IContactListener2D {
public:
    Platform::Handle<Platform::ParticleSystem> explosionEffect;
    Platform::Handle<Platform::Rigidbody2D> rb;
    bool isExploded = false;

    void OnCollisionEnter2D(const Platform::Collision2D& collision) override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

class Level43Controller : public BaseLevelController, public Platform::IContactListener2D {
public:
    Platform::Handle<Platform::ParticleSystem> explodeEffect;
    Platform::Handle<Platform::Collider2D> explodeCollider;
    Platform::Handle<Platform::Collider2D> carCollider;
    Platform::Handle<Platform::SpriteRenderer> carRender;
    Platform::Handle<Platform::Rigidbody2D> lighter;
    bool isExploded = false;

    void OnTriggerEnter2D(Platform::Collider2D* other) override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

class Lv55Controller : public BaseLevelController, public Platform::IContactListener2D {
public:
    Platform::Handle<Platform::GameObject> bull;
    Platform::Handle<Platform::Transform> bullMove;
    bool isExploded = false;

    static constexpr float kChargeSeconds = 2;
    void OnTriggerEnter2D(Platform::Collider2D* other) override;
    void InjectFrom(Platform::DiContainer& container) override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;

private:
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService_;
};

}  // namespace Game::Scripts::Gameplay::Level
