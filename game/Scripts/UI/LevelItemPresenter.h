#pragma once
// One cell of the level list and the grid that shows them.
//
//   LevelItemModel      what a cell shows: the level's row, its position in order, its picture,
//                       whether it is locked, and what a tap on it does (OnClick with the model)
//   LevelItemView       the cell: btnSelectLevel (the whole card), txtLevelItemView ("Level N"),
//                       thumbnail (the picture), thumbnailLock (the lock, shown when locked) and,
//                       when the cell has one, currentMark (shown on the level to play)
//   LevelItemPresenter  binds a model: wires the button (click record with the list's view name
//                       and presenter), the text, the lock, a copy of the picture's material
//                       greyed out when locked, and the picture
//   LevelAdapter        the recycled grid of cells (two columns); VisibleItemsCount() is the
//                       number of rows of cells that fit its viewport, so a page of the list is
//                       twice that many levels. PadToWholePages keeps the last page a whole one,
//                       so paging always lands on a row boundary.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "framework/Scripts/UIModule/Adapter/BasicGridAdapter.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "platform/di/Inject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::UI {

struct LevelItemModel {
    int Index = 0;
    std::shared_ptr<Blueprints::LevelRecord> LevelRecord;
    std::string ScreenViewName;
    std::shared_ptr<Platform::Sprite> Thumbnail;
    // The list presenter; weak, since the list holds its models.
    std::weak_ptr<Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::IScreenPresenter>
        ScreenPresenter;
    std::function<void(const LevelItemModel&)> OnClick;
    bool IsLocked = true;
};

class LevelItemView : public MVP::BaseItemViewTemplate {
public:
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> btnSelectLevel;
    Platform::Handle<Platform::Text> txtLevelItemView;
    Platform::Handle<Platform::Image> thumbnail;
    Platform::Handle<Platform::Image> thumbnailLock;
    Platform::Handle<Platform::GameObject> currentMark;

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& f) override {
        f("btnSelectLevel", btnSelectLevel)("txtLevelItemView", txtLevelItemView)(
            "thumbnail", thumbnail)("thumbnailLock", thumbnailLock)("currentMark", currentMark);
    }
};

class LevelItemPresenter : public MVP::BaseItemPresenterTemplate<LevelItemView, LevelItemModel> {
public:
    using Inject = Platform::Deps<Platform::SignalBus, Tovarin::Scripts::AssetLibrary::IGameAssets,
                                  Platform::Optional<UserData::GameDataState>>;
    LevelItemPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                       std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
                       std::shared_ptr<UserData::GameDataState> gameDataState);

    void BindData(LevelItemModel model) override;
    const LevelItemModel& Model() const { return model_; }

private:
    std::shared_ptr<UserData::GameDataState> gameDataState_;
    LevelItemModel model_;
};

class LevelAdapter
    : public Tovarin::Scripts::UIModule::Adapter::BasicGridAdapter<LevelItemModel, LevelItemView,
                                                                   LevelItemPresenter> {
public:
    int VisibleItemsCount() const;
    // Adds bottom padding so `count` items fill whole pages of `perPage` items.
    void PadToWholePages(int count, int perPage);
    // Scrolls to an item (its row at the top of the viewport).
    void ScrollTo(int index) { RecyclingListView::ScrollTo(index); }

    static void Register(Platform::Registry& registry);

private:
    float basePaddingBottom_ = -1;
};

}  // namespace Game::Scripts::UI
