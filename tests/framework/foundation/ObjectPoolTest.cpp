/*
 * Exercises the object pools from first spawn to clean-up: which instance a spawn hands out, where
 * it sits in the scene, and what happens once an instance, a scene or the manager is gone. A spawn
 * takes an idle instance from the template's pool or makes a new one, and a recycle puts it back
 * inactive. Templates come either as objects or by key through a fake source, whose loads can
 * succeed, fail or be held open until a test ends them.
 */
#include <gtest/gtest.h>

#include <map>

#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

using namespace Tovarin::Scripts::Utilities::ObjectPool;
using Platform::GameObject;
using Platform::Vector3;

namespace {

// Stands in for the content loader and records its calls. A held key is looked up first, so it
// wins over a ready template of the same name, and an unknown key gives a faulted task instead of
// a throw.
class FakeSource : public IPoolTemplateSource {
public:
    Platform::Task<GameObject*> LoadTemplate(const std::string& key) override {
        ++loads;
        if (auto held = this->held.find(key); held != this->held.end())
            return held->second.GetTask();
        auto it = templates.find(key);
        if (it == templates.end()) {
            return Platform::Task<GameObject*>::FromException(
                std::make_exception_ptr(Platform::KeyNotFoundError("no content " + key)));
        }
        return Platform::Task<GameObject*>::FromResult(it->second);
    }
    void ReleaseTemplate(const std::string& key) override { released.push_back(key); }
    std::map<std::string, GameObject*> templates;
    // Loads that end when the test completes their source.
    std::map<std::string, Platform::TaskCompletionSource<GameObject*>> held;
    std::vector<std::string> released;
    int loads = 0;
};

class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPoolTest() {
        // The template lives in the template scene, so it is still there to spawn from after a
        // test loads another scene. Its scale of 2 differs from the default, which lets a restored
        // scale be told from a reset one.
        bullet = GameObject::Create("Bullet", app.Scenes().TemplateScene());
        bullet->GetTransform()->SetLocalScale(Vector3(2, 2, 2));
        source->templates["Effects/Bullet"] = bullet;
    }
    // The order of these members matters: the application is built before the pools and destroyed
    // after them, so the manager never outlives the engine its objects live in.
    Platform::Application app;
    GameObject* bullet;
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    ObjectPoolManager pools{source};
};

TEST_F(ObjectPoolTest, FirstSpawnMakesAPoolUnderTheDefaultRoot) {
    EXPECT_EQ(ObjectPoolManager::Instance(), &pools);
    GameObject* a = pools.Spawn(bullet, Vector3(1, 2, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->Path(), "ObjectPoolManager/[Pool] Bullet/Bullet");
    EXPECT_EQ(a->GetTransform()->Position(), Vector3(1, 2, 0));
    EXPECT_EQ(pools.CountPooled(bullet), 0);
    EXPECT_EQ(pools.CountSpawned(bullet), 1);
    // The cast is needed to choose the overload, since a bare nullptr could also be taken for a
    // string key.
    EXPECT_EQ(pools.Spawn(static_cast<GameObject*>(nullptr)), nullptr);

    ObjectPool* pool = pools.FindPool(bullet);
    // The 5 is ignored because the first spawn already made the pool. Instances are prepared in
    // advance only when the pool is created.
    EXPECT_EQ(pools.CreatePool(bullet, 5, nullptr), pool) << "an existing pool is kept as is";
    EXPECT_EQ(pools.CountPooled(bullet), 0);
}

TEST_F(ObjectPoolTest, RecycledInstancesComeBackInReverseOrder) {
    pools.CreatePool(bullet, 2, nullptr);
    EXPECT_EQ(pools.CountAllPooled(), 2);
    GameObject* a = pools.Spawn(bullet);
    GameObject* b = pools.Spawn(bullet);
    EXPECT_NE(a, b);
    EXPECT_EQ(pools.CountPooled(bullet), 0);
    pools.Recycle(a);
    pools.Recycle(b);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->Parent(), pools.FindPool(bullet)->GetTransform());
    // The pool works as a stack: b was recycled last and comes out first.
    EXPECT_EQ(pools.Spawn(bullet), b);
    EXPECT_EQ(pools.Spawn(bullet), a);

    // The list starts with a stray entry to show that GetSpawned replaces the contents by default.
    // With true it appends instead, giving 2 + 2 = 4.
    std::vector<GameObject*> list{bullet};
    pools.GetSpawned(bullet, &list);
    EXPECT_EQ(list, (std::vector<GameObject*>{b, a}));
    pools.GetSpawned(bullet, &list, true);
    EXPECT_EQ(list.size(), 4u);
}

TEST_F(ObjectPoolTest, SecondRecycleOfOneInstanceIsRefused) {
    GameObject* a = pools.Spawn(bullet);
    pools.Recycle(a);
    // The message names the instance by its scene path, which is under the pool again after the
    // first recycle. The refused call leaves the idle count at 1, so one instance can't be handed
    // out twice.
    try {
        pools.Recycle(a);
        FAIL() << "recycled twice";
    } catch (const Platform::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(),
                     "Can't recycle object ObjectPoolManager/[Pool] Bullet/Bullet, maybe you "
                     "already recycled it!");
    }
    EXPECT_EQ(pools.CountPooled(bullet), 1);
    // A template is not an instance the pools have handed out, so recycling it is refused in the
    // same way.
    EXPECT_THROW(pools.Recycle(bullet), Platform::InvalidOperationError);
}

TEST_F(ObjectPoolTest, DestroyedIdleInstancesAreSkippedAndScaleIsRestored) {
    pools.CreatePool(bullet, 2, nullptr);
    auto idle = pools.GetPooled(bullet);
    // The last idle instance would be the next one out. With it destroyed, the spawn has to pass
    // over the dead entry and return the other one.
    Platform::Object::DestroyImmediate(idle[1]);
    GameObject* a = pools.Spawn(bullet);
    EXPECT_EQ(a, idle[0]);
    a->GetTransform()->SetLocalScale(Vector3(5, 5, 5));
    pools.Recycle(a);
    EXPECT_EQ(pools.Spawn(bullet)->GetTransform()->LocalScale(), Vector3(2, 2, 2));
    // This instance is out of the pool when it is destroyed, and nothing is idle, so the next
    // spawn must create a new object.
    Platform::Object::DestroyImmediate(a);
    GameObject* fresh = pools.Spawn(bullet, Vector3(3, 0, 0), Vector3(0, 0, 90));
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetTransform()->Position(), Vector3(3, 0, 0));
}

TEST_F(ObjectPoolTest, UnloadingTheRootSceneEndsEveryInstanceAndTheRootComesBack) {
    GameObject* holder = GameObject::Create("Holder");
    Platform::Object::DontDestroyOnLoad(holder);
    // Parented to a holder that survives the load, this instance would live on if the end of its
    // pool did not also end it.
    GameObject* elsewhere = pools.Spawn(bullet, holder->GetTransform());
    // A handle can still be asked after its object is destroyed, which the raw pointer can't.
    Platform::Handle<GameObject> elsewhereHandle(elsewhere);
    pools.Spawn(bullet);
    app.Scenes().LoadScene("Next");  // unloads the scene holding "ObjectPoolManager"
    app.RunFrame();
    EXPECT_EQ(pools.FindPool(bullet), nullptr);
    EXPECT_FALSE(elsewhereHandle.IsAlive()) << "no instance outlives its pool";

    GameObject* again = pools.Spawn(bullet);
    EXPECT_EQ(again->Path(), "ObjectPoolManager/[Pool] Bullet/Bullet");
    EXPECT_EQ(again->GetScene(), app.Scenes().GetActiveScene());
}

TEST_F(ObjectPoolTest, KeyedTemplatesAreLoadedEachTimeAndReleasedOnCleanUp) {
    auto task = pools.Spawn("Effects/Bullet");
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    GameObject* a = task.GetResult();
    // The key is loaded again for this spawn, but both loads yield the same template object, so
    // the two instances share one pool.
    pools.Spawn("Effects/Bullet").GetResult();
    EXPECT_EQ(source->loads, 2);
    EXPECT_EQ(pools.CountSpawned(bullet), 2);

    auto missing = pools.Spawn("Effects/Nothing");
    // The failure is carried by the task and is thrown only when the result is read, so a caller
    // that ignores the task misses it.
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_THROW(missing.GetResult(), Platform::KeyNotFoundError);

    Platform::Handle<GameObject> handle(a);
    pools.CleanUpAll(bullet);
    app.RunFrame();
    EXPECT_FALSE(handle.IsAlive());
    // Two loads of the key end in a single release when the pool is cleaned up.
    EXPECT_EQ(source->released, (std::vector<std::string>{"Effects/Bullet"}));
    EXPECT_EQ(pools.FindPool(bullet), nullptr);
}

// A template load or a delayed recycle that ends after the manager is gone (at shutdown the
// application's drain resumes them) is cancelled and touches nothing of the manager.
TEST_F(ObjectPoolTest, WaitsEndingAfterTheManagerIsGoneAreCancelled) {
    // A second manager is used so that it can be destroyed in mid-test while the fixture's own
    // stays whole.
    auto other = std::make_unique<ObjectPoolManager>(source);
    Platform::TaskCompletionSource<GameObject*> load;
    // The stored copy shares its state with the local source, so completing the local one below
    // ends the task the manager waits on.
    source->held["Effects/Bullet"] = load;
    auto spawn = other->Spawn(std::string("Effects/Bullet"));
    auto pool = other->CreatePool(std::string("Effects/Bullet"), 2, nullptr);
    // Spawning from the object needs no load, so this works while the key is held and supplies an
    // instance for the delayed recycle.
    GameObject* a = other->Spawn(bullet);
    auto recycle = other->Recycle(a, 0.1f);
    other.reset();

    load.TrySetResult(bullet);
    // Finishing the load and running the frames lets the waits resume after their manager is gone.
    // They must notice that and end as cancelled, not as faulted or completed.
    app.RunFrames(30);
    EXPECT_TRUE(spawn.IsCanceled());
    EXPECT_TRUE(pool.IsCanceled());
    EXPECT_TRUE(recycle.IsCanceled());
}

}  // namespace
