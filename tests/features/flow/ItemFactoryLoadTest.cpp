// The item factory's content path on the booted framework: the view's template loads by content
// key through the asset library, an instance is spawned from the object pool and a new presenter
// is bound to it; a key with no content fails the task.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "features/Vesperin/Scripts/FeatureClasses.h"
#include "features/Vesperin/Scripts/MVP/FeatureBaseFactoryItem.h"
#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolExtensions.h"
#include "platform/engine/GameObject.h"

namespace {

using namespace Vesperin::Scripts::MVP;

struct ButtonPresenter {
    void SetView(FeatureButtonView* v) { view = v; }
    void BindData() { ++binds; }
    void BindData(std::string label) {
        ++binds;
        text = std::move(label);
    }
    FeatureButtonView* view = nullptr;
    int binds = 0;
    std::string text;
};

class ItemFactoryLoadTest : public ::testing::Test {
protected:
    static Platform::EngineHostOptions Options() {
        auto options = Tovarin::Scripts::FrameworkHostOptions();
        options.classLists.push_back(Vesperin::Scripts::RegisterFeatureClasses);
        return options;
    }
    ItemFactoryLoadTest() : host(Options()) {
        // What the feature data binds in the program.
        host.Project().AddInstaller([](Platform::DiContainer& c) {
            c.Bind<Tovarin::Scripts::Models::SoundSetting>().AsCached();
        });
        host.Start();
    }

    // Content loads finish on a worker, which a loaded machine can keep off the processor for
    // many frames: frames are stepped, yielding between them, until the task ends.
    template <class T>
    void RunUntilDone(Platform::Task<T>& task) {
        for (int i = 0; i < 100000 && !task.IsCompleted(); ++i) {
            host.RunFrames(1);
            std::this_thread::yield();
        }
    }
    template <class T>
    T Await(Platform::Task<T>& task) {
        RunUntilDone(task);
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }

    Platform::EngineHost host;
};

TEST_F(ItemFactoryLoadTest, CreateLoadsTheViewSpawnsItFromThePoolAndBindsANewPresenter) {
    auto assets = host.Container().Resolve<Tovarin::Scripts::AssetLibrary::IGameAssets>();
    FeatureBaseFactoryItem<FeatureButtonView, ButtonPresenter> plain(host.Container(), assets);
    auto first = plain.Create(std::string("Views/Widgets/FeatureButton"));
    auto presenter = Await(first);
    ASSERT_NE(presenter, nullptr);
    ASSERT_NE(presenter->view, nullptr);
    EXPECT_EQ(presenter->binds, 1);
    EXPECT_TRUE(presenter->view->GetGameObject()->ActiveSelf());

    FeatureBaseFactoryItem<FeatureButtonView, std::string, ButtonPresenter> named(host.Container(),
                                                                                  assets);
    auto second = named.Create(std::string("Views/Widgets/FeatureButton"), std::string("Retry"));
    auto other = Await(second);
    EXPECT_EQ(other->text, "Retry");
    EXPECT_NE(other->view, presenter->view) << "a second instance from the pool";
}

TEST_F(ItemFactoryLoadTest, AKeyWithoutContentFailsTheTask) {
    auto assets = host.Container().Resolve<Tovarin::Scripts::AssetLibrary::IGameAssets>();
    FeatureBaseFactoryItem<FeatureButtonView, ButtonPresenter> factory(host.Container(), assets);
    auto task = factory.Create(std::string("Views/Widgets/NoSuchView"));
    RunUntilDone(task);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsCompletedSuccessfully());
}

}  // namespace
