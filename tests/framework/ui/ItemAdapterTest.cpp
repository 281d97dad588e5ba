// Item presenters and the list and grid adapters over the platform's recycling views.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TemplateAssets.h"
#include "framework/Scripts/UIModule/Adapter/BasicGridAdapter.h"
#include "framework/Scripts/UIModule/Adapter/BasicListAdapter.h"
#include "framework/Scripts/UIModule/Adapter/MultipleTemplatesListAdapter.h"
#include "framework/Scripts/UIModule/MVP/BaseUIItemPoolablePresenter.h"
#include "framework/Scripts/UIModule/MVP/BaseUIItemPresenter.h"
#include "framework/Scripts/UIModule/MVP/TViewMono.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace Platform;
namespace MVP = Tovarin::Scripts::UIModule::MVP;
namespace Adapter = Tovarin::Scripts::UIModule::Adapter;
namespace Assets = Tovarin::Scripts::AssetLibrary;

class CellView : public MVP::TViewMono {
public:
    // -1 matches no item index, so a visible cell that was never bound fails
    // ExpectCellsShowTheirItems.
    int shown = -1;
};

// Global because the container and the adapters create the presenters, which leaves no place to
// hand them the fixture's journal. While it is null, Note drops the entry.
std::vector<std::string>* gJournal = nullptr;
void Note(const std::string& s) {
    if (gJournal) gJournal->push_back(s);
}

class CellPresenter : public MVP::BaseUIItemPresenter<CellView, int> {
public:
    using Inject = Deps<Assets::IGameAssets>;
    using BaseUIItemPresenter::BaseUIItemPresenter;
    // Tells a view that was newly made from one that was merely swapped or bound again.
    int readyCalls = 0;
    int model = -1;

    void BindData(int param) override {
        model = param;
        // The model is stored even with no view to show it on.
        if (CellView* v = View()) v->shown = param;
        Note("bind " + std::to_string(param));
    }
    // Runs before the next bind, so `model` still holds the old item: refilling item 0 writes
    // "dispose 0", then "bind 0".
    void Dispose() override { Note("dispose " + std::to_string(model)); }

protected:
    void OnViewReady() override { ++readyCalls; }
};

using Grid = Adapter::BasicGridAdapter<int, CellView, CellPresenter>;
using List = Adapter::BasicListAdapter<int, CellView, CellPresenter>;

// A list whose cell fill calls back into the adapter, as a careless presenter might.
class ReenteringList : public List {
protected:
    void UpdateViewsHolder(ViewsHolder& holder) override {
        // The normal fill is finished first, so the extra call comes from inside the adapter's own
        // visibility pass, the state the test wants to provoke.
        List::UpdateViewsHolder(holder);
        if (reenter) ForceUpdateFullVisibleItems();
    }

public:
    // Off at first so that InitItemAdapter can fill the list normally before a test turns it on.
    bool reenter = false;
};

class ItemFixture : public ::testing::Test {
protected:
    ItemFixture() {
        // Members are built before this body runs, so the journal already exists when its address
        // is taken.
        gJournal = &journal;
        canvasGo->AddComponent<CanvasScaler>();
        canvasGo->AddComponent<Canvas>();
        container.Bind<Assets::IGameAssets>().FromInstance(assets);
    }
    // The journal member dies after this body, and presenters released during teardown could still
    // call Note, so the global is cleared first.
    ~ItemFixture() override { gJournal = nullptr; }

    RectTransform* Box(const std::string& name, Vector2 aMin, Vector2 aMax, Vector2 pivot,
                       Vector2 size, Transform* parent) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->Set(aMin, aMax, pivot, {}, size);
        return rt;
    }
    // A 600 x 500 scroll view with an inactive cell template carrying a CellView one level down.
    template <class View>
    View* MakeScroll() {
        RectTransform* root = Box("Scroll", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 500},
                                  canvasGo->GetTransform());
        root->GetGameObject()->AddComponent<Image>();
        root->GetGameObject()->AddComponent<RectMask2D>();
        // Anchored along the window's top edge with zero size: the content takes the full 600
        // width, starts with height 0 and hangs down from the top.
        RectTransform* content =
            Box("Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, root->GetTransform());
        RectTransform* cell = Box("Cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100},
                                  content->GetTransform());
        // The view sits on a child and not on the cell itself, so finding it takes a search
        // through the children.
        GameObject::Create("Inner", cell->GetTransform())->AddComponent<CellView>();
        cell->GetGameObject()->SetActive(false);
        auto* scroll = root->GetGameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->movementType = MovementType::Clamped;
        View* view = root->GetGameObject()->AddComponent<View>();
        // Setting the prefab after AddComponent is in time, because the view's Start waits for the
        // first frame.
        view->itemPrefab = cell;
        return view;
    }
    static std::vector<int> Range(int n) {
        std::vector<int> v;
        // Item i has the value i, which is what lets ExpectCellsShowTheirItems compare a cell's
        // number with its item index.
        for (int i = 0; i < n; ++i) v.push_back(i);
        return v;
    }
    // Every visible cell shows its own item, through the presenter at that index.
    template <class View>
    void ExpectCellsShowTheirItems(View* view) {
        for (ViewsHolder* h : view->VisibleHolders()) {
            auto* cell = h->GetGameObject()->template GetComponentInChildren<CellView>(true);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->shown, h->ItemIndex());
            // Holder, cell and presenter must agree. A reused cell that shows the right number but
            // is still tied to its former presenter fails here.
            auto presenter = view->GetPresenterAtIndex(h->ItemIndex());
            EXPECT_EQ(presenter->View(), cell);
            EXPECT_EQ(presenter->model, h->ItemIndex());
        }
    }

    // The order of these members matters: the application comes first, the UI system is installed
    // on it, and then the canvas object is created. Destruction runs the other way round.
    std::unique_ptr<Application> app = std::make_unique<Application>();
    UiSystem& ui = UiSystem::Install(*app);
    GameObject* canvasGo = GameObject::Create("Canvas");
    std::shared_ptr<UiTest::TemplateAssets> assets = std::make_shared<UiTest::TemplateAssets>();
    DiContainer container;
    std::vector<std::string> journal;
};

TEST_F(ItemFixture, AGridOf100ModelsMakesOnlyVisibleCellsAndRebindsThemWhileScrolling) {
    Grid* grid = MakeScroll<Grid>();
    // Three columns take 3 * 190 + 2 * 10 = 590 of the 600 units, and a fourth would need 790.
    // Rows start every 160 units, at 0, 160, 320 and 480, so the fourth is partly inside the
    // 500-unit window.
    grid->cellSize = {190, 150};
    grid->cellSpacing = {10, 10};
    // Started before the view is initialised: the fill waits for the view's Start.
    Task<> init = grid->InitItemAdapter(Range(100), container);
    EXPECT_FALSE(init.IsCompleted());
    app->RunFrame();
    app->RunFrame();
    ASSERT_TRUE(init.IsCompleted());
    // A failed task counts as completed too; GetResult is what would throw the stored error.
    init.GetResult();

    // 3 columns, 4 rows touch the 500-unit window.
    EXPECT_EQ(grid->VisibleHolders().size(), 12u);
    EXPECT_EQ(grid->CreatedHolderCount(), 12);
    // Presenters are made as items are shown, so there are 12 of them for 100 models.
    EXPECT_EQ(grid->GetPresenters().size(), 12u);
    EXPECT_EQ(grid->GetModels()->Count(), 100);
    ExpectCellsShowTheirItems(grid);

    // A jump to the end: cells are reused, each driven by the presenter of the item it shows.
    grid->GetScrollRect()->SetVerticalNormalizedPosition(0);
    // Position 0 is the bottom. 100 items in 3 columns make 33 full rows and a last row that holds
    // item 99 alone.
    EXPECT_EQ(grid->VisibleHolders().back()->ItemIndex(), 99);
    // 12 cells exist already, so the limit of 15 leaves room for one more row of 3.
    EXPECT_LE(grid->CreatedHolderCount(), 15);
    ExpectCellsShowTheirItems(grid);
    int made = 0;
    // The presenter list keeps empty slots for items that were skipped, so its size would count
    // too many; the filled slots are counted instead.
    for (const auto& p : grid->GetPresenters()) made += p ? 1 : 0;
    EXPECT_EQ(made, 12 + static_cast<int>(grid->VisibleHolders().size()));
    EXPECT_EQ(grid->GetPresenterAtIndex(50), nullptr);  // never shown

    // Back to the top: the cells reuse the first presenters, each disposed before its new bind.
    journal.clear();
    grid->GetScrollRect()->SetVerticalNormalizedPosition(1);
    ExpectCellsShowTheirItems(grid);
    ASSERT_FALSE(journal.empty());
    // The journal is read in pairs, a dispose at an even index and its bind right after. rfind
    // with position 0 matches only at the start of the string, so it works as a prefix test.
    for (std::size_t i = 0; i + 1 < journal.size(); i += 2) {
        EXPECT_EQ(journal[i].rfind("dispose", 0), 0u) << journal[i];
        EXPECT_EQ(journal[i + 1].rfind("bind", 0), 0u) << journal[i + 1];
    }
    // These presenters may be given a different cell than before, but swapping a view does not run
    // OnViewReady again, so the count stays at 1.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(grid->GetPresenterAtIndex(i)->readyCalls, 1);
}

TEST_F(ItemFixture, ReinitDisposesTheOldPresentersAndAnEmptyListEmptiesTheView) {
    List* list = MakeScroll<List>();
    // One frame runs the view's Start, after which InitItemAdapter completes without waiting.
    app->RunFrame();
    list->InitItemAdapter(Range(10), container).GetResult();  // initialised: no wait
    // Items are 100 units high, so items 0 to 4 fill the 500-unit window and item 5 would begin
    // right at its edge.
    ASSERT_EQ(list->GetPresenters().size(), 5u);
    // Takes a copy of the list, so the old presenters can still be compared after the new fill has
    // replaced them.
    auto first = list->GetPresenters();

    journal.clear();
    list->InitItemAdapter({7, 8}, container).GetResult();
    ASSERT_GE(journal.size(), 5u);
    // The old presenters are disposed in index order before anything new is bound, so their five
    // entries lead the journal and the binds of 7 and 8 come later.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(journal[i], "dispose " + std::to_string(i));
    EXPECT_EQ(list->GetPresenters().size(), 2u);
    EXPECT_NE(list->GetPresenters()[0], first[0]);
    EXPECT_EQ(list->GetPresenterAtIndex(1)->model, 8);

    list->InitItemAdapter({}, container).GetResult();
    EXPECT_TRUE(list->VisibleHolders().empty());
    EXPECT_TRUE(list->GetPresenters().empty());
    // With no models even index 0 is out of range and throws, unlike an item that exists but was
    // never shown, which gives null.
    EXPECT_THROW(list->GetPresenterAtIndex(0), OutOfRangeError);
}

TEST_F(ItemFixture, ForcedRefillRebindsVisibleItemsButNotFromInsideAFill) {
    auto* list = MakeScroll<ReenteringList>();
    app->RunFrame();
    list->InitItemAdapter(Range(3), container).GetResult();
    journal.clear();
    // Three rows take 300 of the 500 units, so all three items are visible and each is disposed
    // and bound again in turn.
    list->ForceUpdateFullVisibleItems();
    EXPECT_EQ(journal, (std::vector<std::string>{"dispose 0", "bind 0", "dispose 1", "bind 1",
                                                 "dispose 2", "bind 2"}));

    list->reenter = true;
    try {
        // The outer call is allowed; the nested one from UpdateViewsHolder throws, and the error
        // passes through the outer call to this test.
        list->ForceUpdateFullVisibleItems();
        FAIL() << "expected a throw";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), Adapter::kForceUpdateDuringVisibility);
    }
    // The flag has to be cleared on the way out of a throw, or later refills would be refused as
    // if a fill were still running.
    EXPECT_FALSE(list->IsComputingVisibility());
}

// --- item presenters --------------------------------------------------------------------------

class PoolCell : public MVP::BaseUIItemPoolablePresenter<CellView, int> {
public:
    using Inject = Deps<Assets::IGameAssets>;
    using BaseUIItemPoolablePresenter::BaseUIItemPoolablePresenter;
    void BindData(int) override {}
};

TEST_F(ItemFixture, PresenterMakesItsViewOnceAndAgainAfterTheViewIsDestroyed) {
    // With no path given, a presenter loads the template named after its view class, so the
    // template is registered under that name.
    assets->AddTemplate<CellView>("CellView");
    assets->AddTemplate<CellView>("OtherCell");
    auto presenter = container.Instantiate<CellPresenter>();
    EXPECT_EQ(presenter->TemplatePath(), "CellView");
    presenter->SetActiveView(false);  // no view: nothing happens

    Transform* parent = GameObject::Create("Parent")->GetTransform();
    presenter->SetView(parent).GetResult();
    CellView* first = presenter->View();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform()->Parent(), parent);
    EXPECT_EQ(presenter->readyCalls, 1);

    // A live view: neither the path nor the view changes, nothing is loaded.
    presenter->SetView(std::string("OtherCell"), parent).GetResult();
    EXPECT_EQ(presenter->TemplatePath(), "CellView");
    EXPECT_EQ(presenter->View(), first);
    EXPECT_EQ(assets->loads.size(), 1u);

    presenter->SetActiveView(false);
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf());

    // Takes effect at once, with no frame needed. The presenter must notice that its view is gone,
    // since the next SetView loads a new one only in that case.
    Object::DestroyImmediate(first->GetGameObject());
    EXPECT_FALSE(presenter->HasView());
    presenter->SetView(std::string("OtherCell"), parent).GetResult();
    ASSERT_NE(presenter->View(), nullptr);
    EXPECT_EQ(presenter->TemplatePath(), "OtherCell");
    // The second view was loaded from a template like the first, so it counts as ready again.
    EXPECT_EQ(presenter->readyCalls, 2);

    // Replacing a live view by hand does not count as ready again.
    auto* other = GameObject::Create("Hand")->AddComponent<CellView>();
    presenter->SetView(other);
    EXPECT_EQ(presenter->View(), other);
    EXPECT_EQ(presenter->readyCalls, 2);

    // An IUIView of another class is refused.
    class Foreign : public MVP::TViewMono {};
    auto* foreign = GameObject::Create("Foreign")->AddComponent<Foreign>();
    // The cast picks the overload that takes the interface, where the class is checked at run
    // time. The check comes before the swap, so the earlier view stays in place.
    EXPECT_THROW(presenter->SetView(static_cast<MVP::IUIView*>(foreign)), InvalidCastError);
    EXPECT_EQ(presenter->View(), other);
}

TEST_F(ItemFixture, FailedTemplateLoadFailsTheTaskAndLeavesNoView) {
    assets->AddTemplate<CellView>("CellView");
    // The template is registered, so the failure comes from this entry and can be lifted again
    // below.
    assets->failing.insert("CellView");
    auto presenter = container.Instantiate<CellPresenter>();
    Task<> t = presenter->SetView(Vector3{1, 2, 0});
    // The load fails at once without a frame. SetView itself does not throw; the error waits in
    // the task until GetResult.
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_THROW(t.GetResult(), KeyNotFoundError);
    EXPECT_FALSE(presenter->HasView());
    EXPECT_EQ(presenter->readyCalls, 0);

    assets->failing.clear();
    // A failed load leaves the presenter usable. The view appears at x = 3 from this call, not 1
    // from the failed one, and has no parent because only a position was given.
    presenter->SetView(Vector3{3, 4, 0}).GetResult();
    ASSERT_NE(presenter->View(), nullptr);
    EXPECT_EQ(presenter->View()->GetTransform()->Parent(), nullptr);
    EXPECT_NEAR(presenter->View()->GetTransform()->Position().x, 3, 1e-4f);
}

TEST_F(ItemFixture, PooledPresenterShowsWhenSpawnedAndHidesWhenDisposed) {
    MVP::UIItemPresenterPool<PoolCell> pool(container);
    auto cell = pool.Spawn();
    auto* view = GameObject::Create("Pooled")->AddComponent<CellView>();
    view->GetGameObject()->SetActive(false);
    cell->SetView(view);
    // Comes after SetView because it activates the view. It also stores the pool, which Dispose
    // later needs to give the presenter back.
    cell->OnSpawned(&pool);
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    EXPECT_EQ(cell->Pool(), &pool);

    // Hides the view, returns the presenter to the pool and forgets the pool. Without the last
    // step a second Dispose would put the same presenter on the free list twice, and two spawns
    // could share it.
    cell->Dispose();
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
    EXPECT_EQ(cell->Pool(), nullptr);
    EXPECT_EQ(pool.FreeCount(), 1);
    cell->Dispose();  // no pool any more: nothing
    EXPECT_EQ(pool.FreeCount(), 1);
    // The freed presenter is handed out again, so the count of created ones stays at 1.
    EXPECT_EQ(pool.Spawn(), cell);
    EXPECT_EQ(pool.CreatedCount(), 1);
}

// A list mixing 50-unit headers and 100-unit rows, each with its own presenter class.
class KindView : public MVP::TViewMono {
public:
    std::string kind;  // set on the template, so a copy tells which template it came from
};

// A model that names its own template and presenter class, which is how one list can mix different
// kinds of cell.
struct Entry : Adapter::MultipleTemplatesModel {
    Entry(std::string t, Adapter::ItemPresenterType p)
        : tpl(std::move(t)), presenter(std::move(p)) {}
    std::string TemplateName() const override { return tpl; }
    Adapter::ItemPresenterType PresenterType() const override { return presenter; }
    std::string tpl;
    Adapter::ItemPresenterType presenter;
};

class EntryPresenter : public MVP::BaseUIItemPresenter<KindView, std::shared_ptr<Entry>> {
public:
    using Inject = Deps<Assets::IGameAssets>;
    using BaseUIItemPresenter::BaseUIItemPresenter;
    void BindData(std::shared_ptr<Entry> param) override { model = std::move(param); }
    // Shares the model instead of copying it, so a test can check by pointer which entry a cell is
    // bound to.
    std::shared_ptr<Entry> model;
};
// Adds nothing but a distinct type, as RowPresenter does, so typeid can tell which class drives a
// cell.
class HeaderPresenter : public EntryPresenter {
public:
    using EntryPresenter::EntryPresenter;
};
class RowPresenter : public EntryPresenter {
public:
    using EntryPresenter::EntryPresenter;
};

using MultiList = Adapter::MultipleTemplatesListAdapter<Entry, KindView, EntryPresenter>;

class MultiListFixture : public ItemFixture {
protected:
    MultiList* MakeMulti() {
        MultiList* list = MakeScroll<MultiList>();
        RectTransform* content = list->Content();
        // A model picks its template by these object names, so they must match the names given in
        // Header() and Row().
        for (auto [name, height] : {std::pair{"Header", 50.0f}, std::pair{"Row", 100.0f}}) {
            RectTransform* t = Box(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, height},
                                   content->GetTransform());
            GameObject::Create("Inner", t->GetTransform())->AddComponent<KindView>()->kind = name;
            t->GetGameObject()->SetActive(false);
            list->params.itemTemplates.push_back(t);
        }
        // Clears the single prefab that MakeScroll assigned; cells are to come from itemTemplates
        // alone.
        list->itemPrefab = Handle<RectTransform>();
        return list;
    }
    static std::shared_ptr<Entry> Header() {
        return std::make_shared<Entry>("Header", Adapter::ItemPresenterType::Of<HeaderPresenter>());
    }
    static std::shared_ptr<Entry> Row() {
        return std::make_shared<Entry>("Row", Adapter::ItemPresenterType::Of<RowPresenter>());
    }
    // Every visible cell is a copy of its model's template, driven by a presenter of the
    // model's class bound to that model.
    void ExpectCellsMatchTheirModels(MultiList* list,
                                     const std::vector<std::shared_ptr<Entry>>& models) {
        for (ViewsHolder* h : list->VisibleHolders()) {
            const auto& model = models[static_cast<std::size_t>(h->ItemIndex())];
            auto* cell = h->GetGameObject()->GetComponentInChildren<KindView>(true);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->kind, model->tpl) << "item " << h->ItemIndex();
            auto presenter = list->GetPresenterAtIndex(h->ItemIndex());
            EXPECT_EQ(presenter->model, model);
            EXPECT_EQ(presenter->View(), cell);
            // typeid on the dereferenced presenter gives its real class, HeaderPresenter or
            // RowPresenter, not the EntryPresenter the list is declared with.
            EXPECT_EQ(std::type_index(typeid(*presenter)), model->presenter.type);
        }
    }
};

TEST_F(MultiListFixture, CellsComeFromEachModelsTemplateAndAreReusedOnlyForTheSamePresenter) {
    MultiList* list = MakeMulti();
    std::vector<std::shared_ptr<Entry>> models;
    // Every fourth item from 0 on is a header: 0, 4, up to 36, which makes 10 headers and 30 rows.
    for (int i = 0; i < 40; ++i) models.push_back(i % 4 == 0 ? Header() : Row());
    Task<> init = list->InitItemAdapter(models, container);
    app->RunFrame();
    app->RunFrame();
    ASSERT_TRUE(init.IsCompleted());
    init.GetResult();

    EXPECT_EQ(list->ItemSize(0), 50.0f);
    EXPECT_EQ(list->ItemSize(1), 100.0f);
    // 50 + 3 * 100 + 50 + 100 = 500: items 0..5 fill the window.
    ASSERT_EQ(list->VisibleHolders().size(), 6u);
    ExpectCellsMatchTheirModels(list, models);

    // The content is 10 * 50 + 30 * 100 = 3500 units high, so halfway down the window starts at
    // 1500. Four items take 350 units, which puts that point inside item 17, a row, where the top
    // of the list had a header. Cells therefore have to change template, not just be filled again.
    list->GetScrollRect()->SetVerticalNormalizedPosition(0.5f);
    ExpectCellsMatchTheirModels(list, models);
    list->GetScrollRect()->SetVerticalNormalizedPosition(0);
    EXPECT_EQ(list->VisibleHolders().back()->ItemIndex(), 39);
    ExpectCellsMatchTheirModels(list, models);
    list->GetScrollRect()->SetVerticalNormalizedPosition(1);
    ExpectCellsMatchTheirModels(list, models);
}

TEST_F(MultiListFixture, SizesFollowTheListWhenTemplatesDoNotControlThem) {
    MultiList* list = MakeMulti();
    // Both settings go in before the first frame, so the view's Start already sees them. With the
    // flag off, the list's 70 replaces the template heights of 50 and 100.
    list->defaultItemSize = 70;
    list->params.templateControlsDefaultItemSize = false;
    app->RunFrame();
    list->InitItemAdapter({Header(), Row()}, container).GetResult();
    // Sizes are kept by template name, so all items of one template share a height.
    EXPECT_EQ(list->params.ItemSizes.at("Header"), 70.0f);
    EXPECT_EQ(list->ItemSize(0), 70.0f);
    EXPECT_EQ(list->ItemSize(1), 70.0f);
}

TEST_F(MultiListFixture, UnknownTemplateOrForeignPresenterFailsTheFill) {
    MultiList* list = MakeMulti();
    app->RunFrame();
    auto unknown =
        std::make_shared<Entry>("Footer", Adapter::ItemPresenterType::Of<RowPresenter>());
    // One bad model fails the whole fill even though the first one is fine. The error comes out
    // through the task.
    EXPECT_THROW(list->InitItemAdapter({Row(), unknown}, container).GetResult(), KeyNotFoundError);

    // The template is known this time, but CellPresenter does not derive from EntryPresenter, so
    // the list cannot use it. The same list is filled again after each failure, so a failed fill
    // must not block the next.
    auto foreign = std::make_shared<Entry>("Row", Adapter::ItemPresenterType::Of<CellPresenter>());
    EXPECT_THROW(list->InitItemAdapter({foreign}, container).GetResult(), InvalidCastError);
    EXPECT_THROW(list->InitItemAdapter({nullptr}, container).GetResult(), ArgumentMissingError);
}

}  // namespace
