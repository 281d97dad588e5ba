/*
 * Fills reused grid cells from level models and works out how many rows make a page. A cell can be
 * bound again for another level, so binding writes the lock, the mark and the grey amount in both
 * directions, on and off. The two page methods count a row as cell height plus spacing and must
 * keep doing so, or the padding would no longer match the rows that fit.
 */
#include "game/Scripts/UI/LevelItemPresenter.h"

#include <algorithm>
#include <cmath>

#include "game/Scripts/Gameplay/GameConstants.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/render/Material.h"
#include "platform/ui/ScrollRect.h"

namespace Game::Scripts::UI {

LevelItemPresenter::LevelItemPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
    std::shared_ptr<UserData::GameDataState> gameDataState)
    : BaseItemPresenterTemplate(std::move(signalBus), std::move(gameAssets)),
      gameDataState_(std::move(gameDataState)) {}

void LevelItemPresenter::BindData(LevelItemModel model) {
    // The base gets a copy because the next line moves the model away; from there on only model_
    // may be read.
    BaseItemPresenterTemplate::BindData(model);
    model_ = std::move(model);
    LevelItemView* view = View();
    if (!view) return;
    const auto* record = model_.LevelRecord.get();

    if (auto* button = view->btnSelectLevel.Get()) {
        auto clickRecord = std::make_shared<Vesperin::Scripts::MVP::FeatureButtonModel>();
        clickRecord->ScreenViewName = model_.ScreenViewName;
        clickRecord->ScreenPresenter = model_.ScreenPresenter.lock();
        // The cell may be reused for another level: the callback reads the model it was given.
        button->InitButtonEvent(
            [onClick = model_.OnClick, model = model_](const auto&) {
                if (onClick) onClick(model);
            },
            std::move(clickRecord));
    }
    if (auto* text = view->txtLevelItemView.Get())
        text->SetText("Level " + std::to_string(record ? record->Order : 0));
    if (auto* lock = view->thumbnailLock.Get()) lock->GetGameObject()->SetActive(model_.IsLocked);
    if (auto* mark = view->currentMark.Get()) {
        // A locked level never gets the mark, even when its Id is the current one. Without the
        // optional game state or a level row the mark is hidden.
        const bool current = gameDataState_ && record && !model_.IsLocked &&
                             record->Id == gameDataState_->CurrentLevel;
        mark->SetActive(current);
    }
    if (auto* image = view->thumbnail.Get()) {
        // Each bind works on its own copy of the material, so greying one cell leaves the others
        // alone; an unlocked level writes 0 to undo an earlier locked bind.
        auto material = image->GetMaterial()
                            ? std::make_shared<Platform::Material>(*image->GetMaterial())
                            : std::make_shared<Platform::Material>();
        material->SetFloat(Gameplay::GameConstants::GrayscaleAmount, model_.IsLocked ? 1.0f : 0.0f);
        image->SetMaterial(std::move(material));
        image->SetSprite(model_.Thumbnail);
    }
}

int LevelAdapter::VisibleItemsCount() const {
    Platform::ScrollRect* scroll = GetScrollRect();
    Platform::RectTransform* viewport = scroll ? scroll->Viewport() : nullptr;
    if (!viewport) return 1;
    const float row = cellSize.y + cellSpacing.y;
    if (row <= 0) return 1;
    const float inner = viewport->GetRect().height - padding.top;
    // The last row needs no spacing after it, so one spacing is added before dividing, and 0.5
    // absorbs rounding. With cells of 200, spacing 20 and an inner height of 640, 660.5 / 220
    // gives 3 rows. The result is at least 1, so a page is never empty.
    return std::max(1, static_cast<int>(std::floor((inner + cellSpacing.y + 0.5f) / row)));
}

void LevelAdapter::PadToWholePages(int count, int perPage) {
    // A negative value means the original padding has not been taken yet. It is taken once, so
    // repeated calls start from it and do not pile up.
    if (basePaddingBottom_ < 0) basePaddingBottom_ = padding.bottom;
    const int columns = std::max(1, Columns());
    const int rowsPerPage = std::max(1, perPage / columns);
    const int rows = (std::max(0, count) + columns - 1) / columns;
    const int pages = std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);
    // For 13 items, 2 columns and 6 per page: 3 rows per page, 7 rows, 3 pages, so 2 rows are
    // missing. With no items one whole blank page remains.
    const int missing = pages * rowsPerPage - rows;
    padding.bottom =
        basePaddingBottom_ + static_cast<float>(missing) * (cellSize.y + cellSpacing.y);
}

void LevelAdapter::Register(Platform::Registry& registry) {
    registry.Add<LevelAdapter>("LevelAdapter", "Game.Scripts.UI.LevelAdapter")
        .Base<Platform::RecyclingGridView>();
    Platform::PrefabReferences::Register<LevelAdapter>("LevelAdapter");
}

RP_REGISTER_CLASS(Game, LevelAdapter)

RP_REGISTRATION(Game, LevelItemView) {
    registry.Add<LevelItemView>("LevelItemView", "Game.Scripts.UI.LevelItemView")
        .Base<Platform::Component>();
}

}  // namespace Game::Scripts::UI
