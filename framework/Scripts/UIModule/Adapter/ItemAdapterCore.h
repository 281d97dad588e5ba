#pragma once
// The shared body of the list and grid adapters: a recycling view (TScrollView, a
// RecyclingListView or RecyclingGridView) whose cells are bound to item presenters.
//
// InitItemAdapter(models, container) disposes every presenter of the previous fill, starts a
// new presenter list, waits (once per frame, update stage) until the view is initialised, then
// resets the view to 0 items and hands it `models`; the view fills its visible cells. The
// container builds presenters (TPresenter's constructor dependencies) and must outlive the
// adapter's fills. The task ends early with OperationCanceledError if the adapter's object is
// destroyed while it waits.
//
// Filling a cell (every first fill and every reuse): the cell's first TView (inactive objects
// included) goes to the presenter of the cell's item index (SetView, Dispose, BindData), or to
// a new presenter made for that index (SetView, BindData). Presenters() is indexed by item:
// one presenter per item index shown, never per cell; an index not shown yet holds nullptr
// (only after a jump, e.g. ScrollTo, past unshown items). So a presenter is always bound to the
// model of its own index, and a cell's view is driven by the presenter of the item it shows.
// Cells outside the models are left untouched. Presenters live until the next
// InitItemAdapter; destroying the adapter does not dispose them.
//
// ForceUpdateFullVisibleItems() refills every visible index below Presenters().size(); from
// inside a cell fill it throws InvalidOperationError. Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/Awaitables.h"
#include "platform/async/Task.h"
#include "platform/core/Errors.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RecyclingItemList.h"
#include "platform/ui/RecyclingListView.h"

namespace Tovarin::Scripts::UIModule::Adapter {

inline constexpr const char* kForceUpdateDuringVisibility =
    "You shouldn't call ForceUpdateVisibleItems during a ComputeVisibilityForCurrentPosition, "
    "UpdateViewsHolder or CreateViewsHolder";

template <class TModel, class TView, class TPresenter, class TScrollView, class THolder>
class ItemAdapterCore : public TScrollView {
public:
    using Models = Platform::RecyclingItemList<TModel>;

    Platform::Task<> InitItemAdapter(std::vector<TModel> models, Platform::DiContainer& container) {
        diContainer_ = &container;
        models_ = std::make_unique<Models>(this);
        for (auto& p : presenters_)
            if (p) p->Dispose();
        presenters_.clear();
        if (!this->IsInitialized()) {
            auto ready = [this] { return this->IsInitialized(); };
            co_await Platform::WaitUntil(ready, this->DestroyToken());
        }
        this->ResetItems(0);
        models_->ResetItems(std::move(models));
    }

    void ForceUpdateFullVisibleItems() {
        if (this->IsComputingVisibility())
            throw Platform::InvalidOperationError(kForceUpdateDuringVisibility);
        const int n = static_cast<int>(presenters_.size());
        for (int i = 0; i < n; ++i) this->ForceUpdateViewsHolderIfVisible(i);
    }

    // OutOfRangeError outside Presenters(); nullptr for an index not shown yet.
    std::shared_ptr<TPresenter> GetPresenterAtIndex(int index) const {
        if (index < 0 || index >= static_cast<int>(presenters_.size()))
            throw Platform::OutOfRangeError("Presenter index " + std::to_string(index) +
                                            " is outside the list of " +
                                            std::to_string(presenters_.size()));
        return presenters_[static_cast<std::size_t>(index)];
    }
    const std::vector<std::shared_ptr<TPresenter>>& GetPresenters() const { return presenters_; }
    // The models behind the view (null before Start and before the first InitItemAdapter).
    Models* GetModels() const { return models_.get(); }

protected:
    void Start() override {
        models_ = std::make_unique<Models>(this);
        TScrollView::Start();
    }

    std::unique_ptr<Platform::ViewsHolder> CreateViewsHolder(int itemIndex) override {
        auto made = TScrollView::CreateViewsHolder(itemIndex);
        auto holder = std::make_unique<THolder>();
        holder->root = made->root;
        holder->CollectViews();
        return holder;
    }

    void UpdateViewsHolder(Platform::ViewsHolder& holder) override {
        const int index = holder.ItemIndex();
        if (!models_ || index < 0 || index >= models_->Count()) return;
        const TModel& model = models_->At(index);
        Platform::GameObject* go = holder.GetGameObject();
        TView* view = go ? go->GetComponentInChildren<TView>(true) : nullptr;
        const auto at = static_cast<std::size_t>(index);
        if (at < presenters_.size() && presenters_[at]) {
            auto presenter = presenters_[at];
            presenter->SetView(view);
            presenter->Dispose();
            Bind(*presenter, model);
        } else {
            if (!diContainer_)
                throw Platform::InvalidOperationError("The adapter has no container yet");
            auto presenter = CreatePresenter(model);
            presenter->SetView(view);
            Bind(*presenter, model);
            if (presenters_.size() <= at) presenters_.resize(at + 1);
            presenters_[at] = std::move(presenter);
        }
    }

    // The presenter for an item shown for the first time (the multi-template list picks its
    // class per model), and the hand-over of a model to it.
    virtual std::shared_ptr<TPresenter> CreatePresenter(const TModel&) {
        return diContainer_->Instantiate<TPresenter>();
    }
    virtual void Bind(TPresenter& presenter, const TModel& model) { presenter.BindData(model); }

    std::unique_ptr<Models> models_;
    std::vector<std::shared_ptr<TPresenter>> presenters_;
    Platform::DiContainer* diContainer_ = nullptr;
};

}  // namespace Tovarin::Scripts::UIModule::Adapter
