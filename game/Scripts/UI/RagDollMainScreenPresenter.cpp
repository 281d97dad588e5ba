/*
 * Fills a paged grid with level cells and reacts to its buttons and cells. Binding wires the
 * buttons, then starts the coroutine that loads icons, sorts the levels, builds the cell models
 * and scrolls to the current page. The current page lives in the progress controller, so paging
 * stores a new tab there first and then scrolls from the stored value. Two flags keep builds from
 * overlapping, and a shared alive flag guards callbacks that may run late. The gameplay variant
 * reuses all of this and overrides only what back, home and play do.
 */
#include "game/Scripts/UI/RagDollMainScreenPresenter.h"

#include <algorithm>
#include <exception>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/UI/EarlyUnlockPopupPresenter.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/Time.h"

namespace Game::Scripts::UI {

using Vesperin::Scripts::MVP::ButtonStatus;
using Vesperin::Scripts::MVP::FeatureButtonModel;

namespace {
// The current level's page is found with six levels a page, whatever the grid shows.
constexpr int kLevelsPerPage = 6;
}  // namespace

// The container is kept as a raw pointer, so it must outlive this presenter. The sound and ads
// services are optional and may be null; the progress, state, blueprint and image helper are used
// without a null check.
RagDollMainScreenPresenter::RagDollMainScreenPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<MVP::FMVP::Detail::QueueContext> queue, std::shared_ptr<ILogService> logger,
    std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
    std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector,
    std::shared_ptr<Gameplay::Services::SoundServices> soundServices,
    std::shared_ptr<UserData::GameProgressDataController> progress,
    std::shared_ptr<UserData::GameDataState> gameDataState,
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
    std::shared_ptr<LoadImageHelper> loadImageHelper, Platform::DiContainer& diContainer,
    std::shared_ptr<FeatureAdsServices> featureAdsServices)
    : BaseScreenPresenterTemplate(std::move(signalBus), std::move(queue), std::move(logger),
                                  std::move(screenManager), std::move(sceneDirector)),
      soundServices(std::move(soundServices)),
      gameProgressDataController(std::move(progress)),
      gameDataState(std::move(gameDataState)),
      levelBlueprint(std::move(levelBlueprint)),
      loadImageHelper(std::move(loadImageHelper)),
      diContainer(&diContainer),
      featureAdsServices(std::move(featureAdsServices)) {}

// Button and ad callbacks hold their own copy of the shared flag, so they can still read it after
// this object is gone and then do nothing.
RagDollMainScreenPresenter::~RagDollMainScreenPresenter() {
    *alive_ = false;
}

Platform::Task<> RagDollMainScreenPresenter::BindData() {
    if (RagDollMainScreenView* view = View()) {
        const std::string viewName = view->GetGameObject()->Name();
        // Captures by reference, which holds because it is called only inside this block. The
        // action is a member pointer to a virtual method for back and home, so a subclass override
        // runs without being wired again.
        auto wire = [&](Vesperin::Scripts::MVP::FeatureButtonView* button,
                        std::shared_ptr<FeatureButtonModel> record,
                        void (RagDollMainScreenPresenter::*action)()) {
            if (!button) return;
            // The back and settings buttons pass no record, so each gets a fresh one of its own.
            if (!record) record = std::make_shared<FeatureButtonModel>();
            record->ScreenViewName = viewName;
            record->ScreenPresenter = Self();
            button->InitButtonEvent(
                [this, action, alive = alive_](const auto&) {
                    if (*alive) (this->*action)();
                },
                std::move(record));
        };
        auto next = std::make_shared<FeatureButtonModel>();
        next->ButtonName = "Next";
        next->ButtonStatus = ButtonStatus::On;
        auto previous = std::make_shared<FeatureButtonModel>();
        previous->ButtonName = "Previous";
        previous->ButtonStatus = ButtonStatus::Off;
        // Weak references: the local pointers keep the records alive until the buttons have taken
        // them.
        nextModel = next;
        previousModel = previous;
        wire(view->btnNext.Get(), next, &RagDollMainScreenPresenter::NextPage);
        wire(view->btnPrevious.Get(), previous, &RagDollMainScreenPresenter::PreviousPage);
        wire(view->btnBack.Get(), nullptr, &RagDollMainScreenPresenter::BtnBackOnClick);
        wire(view->btnSetting.Get(), nullptr, &RagDollMainScreenPresenter::BtnHomeOnClick);
    }
    std::vector<std::string> firstLevels;
    // With Orders counted from 1 this picks 1 to 6, the same levels that the page formula in the
    // build puts on page 0.
    for (const auto& [id, record] : *levelBlueprint)
        if (record && record->Order < 7) firstLevels.push_back(record->LevelPrefab);
    PreloadAsset(Gameplay::GameConstants::Gameplay, std::move(firstLevels));
    // Binding reports completion while the cells may still be loading, so the model list can be
    // empty or partial just after it.
    BuildCellsAndScroll().Forget();
    return Platform::Task<>::CompletedTask();
}

// Runs in passes: gather records and icons, sort, make models, fill the grid, then set the page.
// Members may change at each co_await, so what is needed afterwards is checked or fetched again.
Platform::Task<> RagDollMainScreenPresenter::BuildCellsAndScroll() {
    // One build at a time: a rebuild asked for meanwhile runs once the current one ends.
    if (building_) {
        // The second caller returns at once and does not wait for the rebuild. Several requests
        // during one pass collapse into a single extra pass.
        rebuildAgain_ = true;
        co_return;
    }
    building_ = true;
    // The flag copy lives in the coroutine frame, and the shared pointer beside it holds the
    // presenter while the coroutine is suspended.
    auto alive = alive_;
    auto keep = Self();
    try {
        do {
            // Cleared before any work, so a request that arrives during this pass sets it again
            // and is seen by the loop test.
            rebuildAgain_ = false;
            levelItemModelList.clear();
            std::vector<std::shared_ptr<Blueprints::LevelRecord>> records;
            std::vector<Platform::Task<std::shared_ptr<Platform::Sprite>>> icons;
            for (const auto& [id, record] : *levelBlueprint) {
                if (!record) continue;
                // Records and icons are pushed together, after the null check, so one index names
                // the same level in both.
                records.push_back(record);
                icons.push_back(loadImageHelper->LoadLocalSprite(record->Icon));
            }
            std::vector<std::shared_ptr<Platform::Sprite>> sprites(records.size());
            for (std::size_t i = 0; i < icons.size(); ++i) {
                // A failed load is caught per icon: its sprite stays null and the other cells are
                // still built.
                try {
                    auto& load = icons[i];
                    sprites[i] = co_await load;
                } catch (const std::exception& e) {
                    if (*alive && Logger)
                        Logger->Warning("Level icon " + records[i]->Icon + ": " + e.what());
                }
                // A missing picture does not throw but comes back as the fallback sprite, so it is
                // recognised by name.
                if (*alive && Logger && sprites[i] &&
                    sprites[i]->Name() == LoadImageHelper::kFallbackSprite)
                    Logger->Warning("Level icon " + records[i]->Icon + " is missing");
            }
            if (!*alive) co_return;
            // Indices are sorted instead of the records, so records and sprites stay paired.
            // Orders 3, 1, 2 give the indices 1, 2, 0, and the first cell takes record 1 with
            // sprite 1.
            std::vector<std::size_t> order(records.size());
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
            // Levels with equal Order keep the sequence in which the blueprint lists them.
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return records[a]->Order < records[b]->Order;
            });
            RagDollMainScreenView* view = View();
            const std::string viewName = view ? view->GetGameObject()->Name() : std::string();
            // Weak, because the click handlers are stored in this presenter's own model list and a
            // strong pointer in them would form a cycle.
            std::weak_ptr<RagDollMainScreenPresenter> self =
                std::dynamic_pointer_cast<RagDollMainScreenPresenter>(Self());
            for (std::size_t at = 0; at < order.size(); ++at) {
                const auto& record = records[order[at]];
                LevelItemModel model;
                // The position after sorting, counted from 0, which need not match the level's
                // Order.
                model.Index = static_cast<int>(at);
                model.LevelRecord = record;
                model.ScreenViewName = viewName;
                model.Thumbnail = sprites[order[at]];
                model.ScreenPresenter = Self();
                model.OnClick = [self](const LevelItemModel& clicked) {
                    if (auto list = self.lock()) list->OnClick(clicked);
                };
                // A snapshot taken at build time. A click tests this value, so a level unlocked
                // later opens only after a rebuild.
                model.IsLocked = gameProgressDataController->IsLevelLocked(*record);
                levelItemModelList.push_back(std::move(model));
            }
            LevelAdapter* adapter = view ? view->levelAdapter.Get() : nullptr;
            if (!adapter) {
                if (Logger) Logger->Error("[LevelList] The view has no levelAdapter");
                // Leaves the loop instead of returning, so that building_ is cleared below.
                break;
            }
            const int count = static_cast<int>(levelItemModelList.size());
            adapter->PadToWholePages(count, 2 * adapter->VisibleItemsCount());
            auto fill = adapter->InitItemAdapter(levelItemModelList, *diContainer);
            co_await fill;
            if (!*alive) co_return;
            // Pointers taken before the await may be stale, so the view and its adapter are looked
            // up again.
            if (!(view = View()) || !(adapter = view->levelAdapter.Get())) break;
            // The lower bound of 1 keeps the division on the next line from dividing by zero when
            // the grid reports no visible items.
            maxItemPerPage = std::max(1, 2 * adapter->VisibleItemsCount());
            // Rounds up: 13 levels at 6 a page give 18 / 6 = 3 pages, 12 give 17 / 6 = 2. An empty
            // list still counts as one page, which keeps the clamp range below valid.
            MaxTab = std::max(1, (count + maxItemPerPage - 1) / maxItemPerPage);
            int page = 0;
            if (auto current = levelBlueprint->Find(gameDataState->CurrentLevel)) {
                // Turns an Order counted from 1 into a page counted from 0: Order 6 gives 11 / 6 -
                // 1 = 0 and Order 7 gives 12 / 6 - 1 = 1.
                page = (current->Order + kLevelsPerPage - 1) / kLevelsPerPage - 1;
            } else if (Logger) {
                Logger->Warning("[LevelList] No level " + gameDataState->CurrentLevel +
                                " in the table: the list opens on its first page");
            }
            // An Order of 0 would give page -1, and a grid with larger pages has fewer of them, so
            // the result is clamped. It must be stored before scrolling, which reads it back.
            gameProgressDataController->SetCurrentTab(std::clamp(page, 0, MaxTab - 1));
            ScrollToTab();
        } while (rebuildAgain_);
    } catch (...) {
        // Without this reset, one failed build would make every later request return early. The
        // exception still goes on to the task.
        if (*alive) building_ = false;
        throw;
    }
    building_ = false;
}

// Scrolls to the first item of the stored tab: tab 2 at 6 items a page is item 12. Does nothing
// without a view or adapter.
void RagDollMainScreenPresenter::ScrollToTab() {
    if (RagDollMainScreenView* view = View())
        if (LevelAdapter* adapter = view->levelAdapter.Get())
            adapter->ScrollTo(maxItemPerPage * gameProgressDataController->CurrentTab());
}

void RagDollMainScreenPresenter::NextPage() {
    AfterInterstitial(featureAdsServices, "btn_next_page", [this, alive = alive_] {
        if (!*alive) return;
        // The tab is read after the ad, so the step starts from the page current at that moment.
        // With 3 pages, tab 2 stays at min(3, 2) = 2.
        gameProgressDataController->SetCurrentTab(
            std::min(gameProgressDataController->CurrentTab() + 1, MaxTab - 1));
        ScrollToTab();
    });
}

void RagDollMainScreenPresenter::PreviousPage() {
    AfterInterstitial(featureAdsServices, "btn_previous_page", [this, alive = alive_] {
        if (!*alive) return;
        gameProgressDataController->SetCurrentTab(
            std::max(gameProgressDataController->CurrentTab() - 1, 0));
        ScrollToTab();
    });
}

void RagDollMainScreenPresenter::OnClick(const LevelItemModel& model) {
    if (!model.LevelRecord) return;
    if (!model.IsLocked) {
        // Stored before OnPlay, which opens or reloads a scene and takes no level argument.
        gameDataState->CurrentLevel = model.LevelRecord->Id;
        OnPlay();
        return;
    }
    EarlyUnlockPopupModel popup;
    popup.CurrentLevel = model.LevelRecord->Id;
    try {
        // stoi throws both for text that does not start with a number and for one too large for
        // int; in either case the popup is not opened.
        popup.Level = std::stoi(model.LevelRecord->Id);
    } catch (const std::exception&) {
        if (Logger)
            Logger->Error("[LevelList] Level id " + model.LevelRecord->Id +
                          " is not a number: it cannot be unlocked early");
        return;
    }
    std::weak_ptr<RagDollMainScreenPresenter> self =
        std::dynamic_pointer_cast<RagDollMainScreenPresenter>(Self());
    // The popup may outlive this list, so it holds only a weak pointer. The rebuild reads every
    // lock state again, and waits its turn if a build is running.
    popup.ReUpdate = [self] {
        if (auto list = self.lock()) list->BuildCellsAndScroll().Forget();
    };
    OpenScreen<EarlyUnlockPopupPresenter, EarlyUnlockPopupModel>(std::move(popup)).Forget();
}

void RagDollMainScreenPresenter::BtnBackOnClick() {
    AfterInterstitial(featureAdsServices, "btn_back", [this, alive = alive_] {
        if (*alive) CloseView();
    });
}

void RagDollMainScreenPresenter::BtnHomeOnClick() {
    AfterInterstitial(featureAdsServices, "btn_home_main_screen", [this, alive = alive_] {
        if (*alive) CloseView();
    });
}

void RagDollMainScreenPresenter::OnPlay() {
    auto load = OpenScene(Gameplay::GameConstants::Gameplay, true);
    // The task is moved into the coroutine's parameter, so it lives in that frame until the scene
    // load ends. The lambda captures nothing, so nothing is lost when the lambda object itself
    // goes away.
    [](Platform::Task<SceneResult> task)
        -> Platform::Task<> { co_await task; }(std::move(load)).Forget();
}

// The time scale is global and would outlast this screen, so it is set back to 1 before closing.
// No ad step comes first here.
void SelectLevelOnGameplayPresenter::BtnBackOnClick() {
    Platform::Time::SetTimeScale(1);
    CloseView();
}

void SelectLevelOnGameplayPresenter::BtnHomeOnClick() {
    Platform::Time::SetTimeScale(1);
    OpenScene(Gameplay::GameConstants::Main, true).Forget();
}

void SelectLevelOnGameplayPresenter::OnPlay() {
    // The chosen level is already in the game state when this runs from a cell click, so the
    // reload comes after that write.
    ReloadCurrentScene().Forget();
}

}  // namespace Game::Scripts::UI

namespace {
namespace UI = Game::Scripts::UI;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;
}  // namespace

RP_REGISTRATION(Game, RagDollMainScreenView) {
    auto view = registry.Add<UI::RagDollMainScreenView>("RagDollMainScreenView",
                                                        "Game.Scripts.UI.RagDollMainScreenView");
    view.Base<Platform::Component>();
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
}

RP_REGISTRATION(Game, RagDollMainScreenPresenter) {
    registry
        .Add<UI::RagDollMainScreenPresenter>("RagDollMainScreenPresenter",
                                             "Game.Scripts.UI.RagDollMainScreenPresenter")
        .Meta(P::ScreenInfoAttribute("RagDollMainScreenView"));
}

// Names the same view as its base presenter: the two screens differ only in the overridden
// methods.
RP_REGISTRATION(Game, SelectLevelOnGameplayPresenter) {
    registry
        .Add<UI::SelectLevelOnGameplayPresenter>("SelectLevelOnGameplayPresenter",
                                                 "Game.Scripts.UI.SelectLevelOnGameplayPresenter")
        .Base<UI::RagDollMainScreenPresenter>()
        .Meta(P::ScreenInfoAttribute("RagDollMainScreenView"));
}
