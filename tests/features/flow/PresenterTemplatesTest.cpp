/*
 * Checks how presenters, views and buttons are wired together, using small object trees built in
 * code instead of loaded content. The item tests create cells, bind presenters to them through the
 * helper or the factory, and follow each presenter between free and in use. The button tests send
 * clicks through a view and record the signals around the callback in a journal. The last test
 * checks that a screen's preload request arrives on the bus with each list in its place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingLog.h"
#include "features/Vesperin/Scripts/Extension/FeatureExtension.h"
#include "features/Vesperin/Scripts/MVP/FeatureBaseFactoryItem.h"
#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "features/Vesperin/Scripts/MVP/FeatureItemPresenterTemplates.h"
#include "features/Vesperin/Scripts/MVP/FeaturePresenterTemplates.h"
#include "features/Vesperin/Scripts/MVP/FeatureViewTemplates.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/AssetLibrary/GameAssets.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using namespace Vesperin::Scripts::MVP;
using ::testing::ElementsAre;
using Vesperin::Scripts::Extension::FeatureExtension;

// Lets PlainCell report its binds to the running test. It is null outside ItemTemplatesTest, and
// BindData checks for that.
std::vector<std::string>* gJournal = nullptr;

class CellView : public FeatureBaseItemViewTemplate {
public:
    Platform::Handle<Platform::Text> txtName;
    Platform::Handle<Platform::Image> imgIcon;

protected:
    // Each string is the name of the child object whose component fills the handle. It has to
    // match the names used in MakeCell, or the handle finds nothing.
    void DeclareFields(ViewFields& f) override { f("txtName", txtName)("imgIcon", imgIcon); }
};

class PlainCell : public FeatureBaseItemPresenterTemplate<CellView> {
public:
    using FeatureBaseItemPresenterTemplate::FeatureBaseItemPresenterTemplate;
    void BindData() override {
        // The base call is what marks the presenter as in use, so an override that leaves it out
        // would look free and be handed out again.
        FeatureBaseItemPresenterTemplate::BindData();
        if (gJournal) gJournal->push_back("bind");
    }
};

class NamedCell : public FeatureBaseItemPresenterTemplate<CellView, std::string> {
public:
    using FeatureBaseItemPresenterTemplate::FeatureBaseItemPresenterTemplate;
    void BindData(std::string name) override {
        FeatureBaseItemPresenterTemplate::BindData(name);
        // A presenter can be bound before it has a view, as
        // FreshPresentersAreFreeOnlyWithoutAModel does, so both the view and its label are checked
        // first.
        if (auto* t = View() ? View()->txtName.Get() : nullptr) t->SetText(name);
    }
};

class ItemTemplatesTest : public ::testing::Test {
protected:
    // The bus and the asset library are bound so that container.Instantiate can supply them to
    // presenters. The container is not started, since these tests only instantiate from it.
    ItemTemplatesTest() {
        gJournal = &journal;
        bus = std::make_shared<Platform::SignalBus>();
        container.Bind<Platform::SignalBus>().FromInstance(bus);
        container.Bind<Tovarin::Scripts::AssetLibrary::IGameAssets>().FromInstance(
            std::make_shared<Tovarin::Scripts::AssetLibrary::GameAssets>());
    }
    ~ItemTemplatesTest() override { gJournal = nullptr; }

    // Builds Cell with txtName as a direct child and imgIcon one level further down, under Frame,
    // so the lookup by name has to search past the first level. The view is added last, when the
    // children it looks for already exist.
    CellView* MakeCell() {
        auto* root = Platform::GameObject::Create("Cell");
        Platform::GameObject::Create("txtName", root->GetTransform())
            ->AddComponent<Platform::Text>();
        auto* icon = Platform::GameObject::Create("Frame", root->GetTransform());
        Platform::GameObject::Create("imgIcon", icon->GetTransform())
            ->AddComponent<Platform::Image>();
        return root->AddComponent<CellView>();
    }

    // Declared first, so it is created before and destroyed after the other members, which keeps
    // the engine side alive while they go away.
    Platform::Application app;
    std::vector<std::string> journal;
    std::shared_ptr<Platform::SignalBus> bus;
    Platform::DiContainer container;
};

TEST_F(ItemTemplatesTest, ItemViewsBindTheirChildrenByFieldNameAndCopiesPointAtTheirOwn) {
    CellView* cell = MakeCell();
    ASSERT_NE(cell->txtName.Get(), nullptr);
    ASSERT_NE(cell->imgIcon.Get(), nullptr) << "a deeper descendant";
    // Instantiate copies the whole tree. Handles copied as they are would still point into the
    // original cell, so the checks below want a different Text that lies under the copy.
    auto* copy = Platform::Object::Instantiate(cell->GetGameObject())->GetComponent<CellView>();
    ASSERT_NE(copy->txtName.Get(), nullptr);
    EXPECT_NE(copy->txtName.Get(), cell->txtName.Get());
    EXPECT_TRUE(copy->txtName->GetTransform()->IsChildOf(copy->GetTransform()));
}

TEST_F(ItemTemplatesTest, FreshPresentersAreFreeOnlyWithoutAModel) {
    auto plain = container.Instantiate<PlainCell>();
    auto named = container.Instantiate<NamedCell>();
    EXPECT_TRUE(plain->IsFree());
    // A presenter with a model counts as in use from birth, before any bind, while one without a
    // model starts free. GetOrCreateMvpItem therefore does not pick up a fresh NamedCell until it
    // has been disposed.
    EXPECT_FALSE(named->IsFree());
    plain->BindData();
    EXPECT_FALSE(plain->IsFree());
    plain->Dispose();
    named->Dispose();
    EXPECT_TRUE(plain->IsFree());
    EXPECT_TRUE(named->IsFree());
    // Dispose() releases a presenter for reuse and does not end its life: binding it again puts it
    // back in use.
    named->BindData("again");
    EXPECT_FALSE(named->IsFree());
    EXPECT_EQ(plain->SignalBus, bus);
}

TEST_F(ItemTemplatesTest, GetOrCreateReusesTheFirstFreePresenterElseAppendsANewOne) {
    std::vector<std::shared_ptr<NamedCell>> cached{container.Instantiate<NamedCell>(),
                                                   container.Instantiate<NamedCell>()};
    cached[1]->Dispose();  // the second one is free, the first in use
    CellView* view = MakeCell();
    // The search skips cached[0], which is in use, and takes cached[1]. The view is set and
    // "coins" is bound before the call returns, so the label is already filled.
    auto reused = FeatureExtension::GetOrCreateMvpItem<std::string, CellView, NamedCell>(
        container, "coins", view, &cached);
    EXPECT_EQ(reused, cached[1]);
    EXPECT_EQ(reused->View(), view);
    EXPECT_EQ(view->txtName->GetText(), "coins");
    EXPECT_FALSE(reused->IsFree());

    // Both cached presenters are in use now, so a third is created and appended at index 2.
    auto made = FeatureExtension::GetOrCreateMvpItem<std::string, CellView, NamedCell>(
        container, "gems", MakeCell(), &cached);
    ASSERT_EQ(cached.size(), 3u);
    EXPECT_EQ(made, cached[2]);

    // With a null list there is nothing to search or to append to: the presenter is created and
    // the caller alone keeps it.
    auto loose = FeatureExtension::GetOrCreateMvpItem<std::string, CellView, NamedCell>(
        container, "stars", MakeCell(), nullptr);
    EXPECT_EQ(cached.size(), 3u);
    EXPECT_NE(loose, nullptr);
}

TEST_F(ItemTemplatesTest, GetOrCreateRunsTheHooksAroundTheBind) {
    std::vector<std::shared_ptr<PlainCell>> cached;
    auto p = FeatureExtension::GetOrCreateMvpItem<CellView, PlainCell>(
        container, MakeCell(), &cached,
        [this](const std::shared_ptr<PlainCell>& c) {
            journal.push_back(c->View() ? "pre, view set" : "pre, no view");
        },
        [this](const std::shared_ptr<PlainCell>&) { journal.push_back("post"); });
    // The pre hook runs once the view is set but before the bind, and the post hook after it. The
    // "bind" line comes from PlainCell through gJournal, which points at this same vector.
    EXPECT_THAT(journal, ElementsAre("pre, view set", "bind", "post"));
    // In use now: the next request makes another.
    auto second =
        FeatureExtension::GetOrCreateMvpItem<CellView, PlainCell>(container, MakeCell(), &cached);
    EXPECT_NE(second, p);
    // Two presenters are cached at this point and both are in use. Disposing the first makes it
    // the first free match, so the same object comes back.
    p->Dispose();
    EXPECT_EQ(
        (FeatureExtension::GetOrCreateMvpItem<CellView, PlainCell>(container, MakeCell(), &cached)),
        p);
}

TEST_F(ItemTemplatesTest, FactoryBindsANewPresenterToAGivenView) {
    // No asset library is needed when the caller supplies the view: nothing is loaded, and the
    // task is already complete when Create returns.
    FeatureBaseFactoryItem<CellView, std::string, NamedCell> factory(container, nullptr);
    CellView* view = MakeCell();
    auto task = factory.Create(view, std::string("crown"));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    auto presenter = task.GetResult();
    EXPECT_EQ(presenter->View(), view);
    EXPECT_EQ(view->txtName->GetText(), "crown");
    FeatureBaseFactoryItem<CellView, PlainCell> plain(container, nullptr);
    auto made = plain.Create(MakeCell());
    // A fresh PlainCell is free, so not being free shows that the factory did bind it.
    EXPECT_FALSE(made.GetResult()->IsFree());
}

class ButtonTest : public ::testing::Test {
protected:
    // Builds a button with its label two levels down and inactive. The view is added after the
    // image, button and text it has to find, and gets its bus by hand because no container injects
    // it here.
    ButtonTest() {
        bus = std::make_shared<Platform::SignalBus>();
        bus->DeclareSignal<Vesperin::Scripts::Signals::FeaturePreProcessButtonClickSignal>();
        bus->DeclareSignal<Vesperin::Scripts::Signals::FeaturePostProcessButtonClickSignal>();
        bus->Subscribe<Vesperin::Scripts::Signals::FeaturePreProcessButtonClickSignal>(
            [this](const auto& s) {
                // Writes the signal's fields into one line: an empty screen name shows as "[]",
                // and " presenter" is added only when one is set.
                journal.push_back("pre " + s.ButtonName + " [" + s.ScreenViewName + "]" +
                                  (s.ScreenPresenter ? " presenter" : ""));
            });
        bus->Subscribe<Vesperin::Scripts::Signals::FeaturePostProcessButtonClickSignal>(
            [this](const auto& s) { journal.push_back("post " + s.ButtonName); });

        auto* object = Platform::GameObject::Create("btnPlay");
        image = object->AddComponent<Platform::Image>();
        image->SetSpriteKey("gen:sprite/rect?w=8&h=8&color=#ffffff");
        button = object->AddComponent<Platform::Button>();
        auto* labelHolder = Platform::GameObject::Create("Content", object->GetTransform());
        auto* label = Platform::GameObject::Create("Label", labelHolder->GetTransform());
        label->SetActive(false);
        text = label->AddComponent<Platform::Text>();
        view = object->AddComponent<FeatureButtonView>();
        view->signalBus = bus;
    }

    Platform::Application app;
    std::vector<std::string> journal;
    std::shared_ptr<Platform::SignalBus> bus;
    Platform::Image* image = nullptr;
    Platform::Button* button = nullptr;
    Platform::Text* text = nullptr;
    FeatureButtonView* view = nullptr;
};

TEST_F(ButtonTest, AClickWithoutCallbackOrModelStillFiresPreAndPost) {
    EXPECT_EQ(view->btnOnClick.Get(), button);
    EXPECT_EQ(view->imgButton.Get(), image);
    EXPECT_EQ(view->txtButtonName.Get(), text) << "an inactive descendant";
    // Goes through the Button's own event, so it also proves that the view subscribed to it
    // without InitButtonEvent being called.
    button->OnClick().Invoke();
    EXPECT_THAT(journal, ElementsAre("pre btnPlay []", "post btnPlay"));
}

TEST_F(ButtonTest, TheCallbackRunsBetweenTheSignalsWithTheModel) {
    auto model = std::make_shared<FeatureButtonModel>();
    model->ScreenViewName = "UIHomeScreen";
    model->ButtonName = "play";
    view->InitButtonEvent(
        [this](const std::shared_ptr<FeatureButtonModel>& m) {
            journal.push_back("callback " + m->ButtonName);
        },
        model);
    // The model's button name becomes the visible label. The signals below still carry the
    // object's name, btnPlay, while the callback sees "play" from the model.
    EXPECT_EQ(text->GetText(), "play");
    view->OnClick();
    EXPECT_THAT(journal,
                ElementsAre("pre btnPlay [UIHomeScreen]", "callback play", "post btnPlay"));
}

TEST_F(ButtonTest, StatusPicksTheOnOrOffSpriteAndEmptyOnesFallBack) {
    // Only spOn is set. spOff stays empty, so that the Off case has to fall back.
    view->spOn = "gen:sprite/circle?size=8&color=#00ff00";
    auto model = std::make_shared<FeatureButtonModel>();
    model->ButtonStatus = ButtonStatus::On;
    view->InitButtonEvent(nullptr, model);
    EXPECT_EQ(image->SpriteKey(), view->spOn);
    // The view shares the model, so changing it here is enough for the refresh to see the new
    // status.
    model->ButtonStatus = ButtonStatus::Off;
    view->RefreshButtonStatus();
    // The fallback is the sprite the image had when the view was added, not the circle that the On
    // status put there.
    EXPECT_EQ(image->SpriteKey(), "gen:sprite/rect?w=8&h=8&color=#ffffff") << "spOff is empty";
    EXPECT_EQ(text->GetText(), "") << "an empty button name keeps the label";

    view->InitButtonEvent(nullptr, nullptr);
    // A null model is accepted by InitButtonEvent, but a refresh has no status to read without one
    // and throws.
    EXPECT_THROW(view->RefreshButtonStatus(), Platform::InvalidOperationError);
}

struct TestView : FeatureBaseScreenViewTemplate {};
class TestScreen : public FeatureBaseScreenPresenterTemplate<TestView> {
public:
    using FeatureBaseScreenPresenterTemplate::FeatureBaseScreenPresenterTemplate;
    // Returns a finished task so that the class is concrete; the test does not bind the screen.
    Platform::Task<> BindData() override { return Platform::Task<>::CompletedTask(); }
};

TEST(ScreenTemplates, PreloadAssetAsksThroughTheSignalWithEveryList) {
    Platform::Application app;
    auto bus = std::make_shared<Platform::SignalBus>();
    bus->DeclareSignal<Vesperin::Scripts::Signals::FeatureManuallyPreloadSignal>();
    // Keeps a copy, because the listener receives the signal only by reference.
    Vesperin::Scripts::Signals::FeatureManuallyPreloadSignal seen;
    bus->Subscribe<Vesperin::Scripts::Signals::FeatureManuallyPreloadSignal>(
        [&](const auto& s) { seen = s; });
    auto log = std::make_shared<FeatureTest::RecordingLog>();
    // The null arguments are dependencies that PreloadAsset does not touch: it needs just the bus.
    auto screen = std::make_shared<TestScreen>(bus, nullptr, log, nullptr, nullptr);
    EXPECT_EQ(screen->Logger, log);
    // The lists are matched by position, so each filled one holds a different key and a swap would
    // show. The first goes to ListGameObject, the empty second to ListTextures, the third to
    // ListSprite and the last to ListAudioClips.
    screen->PreloadAsset("2.Gameplay", {"Levels/Level1"}, {}, {"Sprites/Coin"}, {}, {},
                         {"Sounds/Win"});
    EXPECT_EQ(seen.TargetScene, "2.Gameplay");
    EXPECT_THAT(seen.ListGameObject, ElementsAre("Levels/Level1"));
    EXPECT_TRUE(seen.ListTextures.empty());
    EXPECT_THAT(seen.ListSprite, ElementsAre("Sprites/Coin"));
    EXPECT_THAT(seen.ListAudioClips, ElementsAre("Sounds/Win"));
}

}  // namespace
