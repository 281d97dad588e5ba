#pragma once
// MultipleTemplatesListAdapter<TModel, TView, TPresenter>: a recycling list whose cells come
// from several templates, chosen per model. TModel is a MultipleTemplatesModel; the list holds
// its models as std::shared_ptr<TModel>, and TPresenter is a
// BaseUIItemPresenter<TView, std::shared_ptr<TModel>> (each model's PresenterType names a
// subclass of it). A concrete adapter is a component subclass that only fixes the three types.
//
// Set `params.itemTemplates` (instead of the list's itemPrefab). At Start the params are
// initialised from the list's defaultItemSize and orientation, then the view is.
// InitItemAdapter(models, container) fills as in ItemAdapterCore.h, then gives every item the
// size ItemSizes holds for its template. A new cell copies ItemTemplates[TemplateName()] under
// the content; a binned cell is reused only for a model of the same presenter class. A cell
// shown for the first time gets a presenter of the model's PresenterType, made by the container.
// Errors (thrown from the fill, so the InitItemAdapter task or the scroll step fails with them):
//   KeyNotFoundError     a TemplateName with no template;
//   InvalidCastError     a PresenterType that is not a TPresenter;
//   ArgumentMissingError a null model.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "framework/Scripts/UIModule/Adapter/ItemAdapterCore.h"
#include "framework/Scripts/UIModule/Adapter/MultipleTemplatesModel.h"
#include "framework/Scripts/UIModule/Adapter/MultipleTemplatesParams.h"
#include "platform/ui/RecyclingListView.h"

namespace Tovarin::Scripts::UIModule::Adapter {

// A cell and the presenter class it was last filled for.
class MultipleTemplatesViewsHolder : public Platform::ViewsHolder {
public:
    std::type_index presenterType = typeid(void);
};

template <class TModel, class TView, class TPresenter>
class MultipleTemplatesListAdapter
    : public ItemAdapterCore<std::shared_ptr<TModel>, TView, TPresenter,
                             Platform::RecyclingListView, MultipleTemplatesViewsHolder> {
    static_assert(std::is_base_of_v<MultipleTemplatesModel, TModel>,
                  "the models of a multi-template list are MultipleTemplatesModels");
    using Core = ItemAdapterCore<std::shared_ptr<TModel>, TView, TPresenter,
                                 Platform::RecyclingListView, MultipleTemplatesViewsHolder>;

public:
    Platform::Task<> InitItemAdapter(std::vector<std::shared_ptr<TModel>> models,
                                     Platform::DiContainer& container) {
        if (!params.IsInitialized()) params.Initialize(this->defaultItemSize, this->vertical);
        std::vector<std::string> names;
        names.reserve(models.size());
        for (const auto& m : models) names.push_back(Checked(m).TemplateName());
        co_await Core::InitItemAdapter(std::move(models), container);
        for (std::size_t i = 0; i < names.size(); ++i)
            this->RequestChangeItemSizeAndUpdateLayout(static_cast<int>(i), SizeOf(names[i]));
    }

    MultipleTemplatesParams params;

protected:
    void Start() override {
        if (!params.IsInitialized()) params.Initialize(this->defaultItemSize, this->vertical);
        Core::Start();
    }

    std::unique_ptr<Platform::ViewsHolder> CreateViewsHolder(int itemIndex) override {
        const TModel& model = ModelAt(itemIndex);
        const std::string name = model.TemplateName();
        auto it = params.ItemTemplates.find(name);
        if (it == params.ItemTemplates.end())
            throw Platform::KeyNotFoundError("No item template named '" + name + "'");
        Platform::RectTransform* tpl = it->second.Get();
        Platform::RectTransform* content = this->Content();
        if (!tpl || !content)
            throw Platform::InvalidOperationError("Item template '" + name + "' is gone");
        Platform::GameObject* copy =
            Platform::Object::Instantiate(tpl->GetGameObject(), content->GetTransform());
        auto holder = std::make_unique<MultipleTemplatesViewsHolder>();
        holder->root = copy->GetOrAddComponent<Platform::RectTransform>();
        holder->presenterType = model.PresenterType().type;
        copy->SetActive(true);
        holder->CollectViews();
        return holder;
    }

    bool IsRecyclable(const Platform::ViewsHolder& holder, int itemIndex) const override {
        const auto* h = dynamic_cast<const MultipleTemplatesViewsHolder*>(&holder);
        return h && h->presenterType == ModelAt(itemIndex).PresenterType().type;
    }

    void UpdateViewsHolder(Platform::ViewsHolder& holder) override {
        Core::UpdateViewsHolder(holder);
        const int index = holder.ItemIndex();
        if (auto* h = dynamic_cast<MultipleTemplatesViewsHolder*>(&holder);
            h && this->models_ && index >= 0 && index < this->models_->Count())
            h->presenterType = ModelAt(index).PresenterType().type;
    }

    std::shared_ptr<TPresenter> CreatePresenter(const std::shared_ptr<TModel>& model) override {
        const ItemPresenterType type = Checked(model).PresenterType();
        if (!type.create)
            throw Platform::InvalidOperationError("The model names no presenter class");
        auto typed = std::dynamic_pointer_cast<TPresenter>(type.create(*this->diContainer_));
        if (!typed)
            throw Platform::InvalidCastError(
                "Presenter " + type.name + " is not a " +
                ::UIModule::ScreenFlow::ScreenHelper::SimpleName(typeid(TPresenter)));
        return typed;
    }

private:
    static const TModel& Checked(const std::shared_ptr<TModel>& model) {
        if (!model) throw Platform::ArgumentMissingError("A list model is null");
        return *model;
    }
    const TModel& ModelAt(int index) const { return Checked(this->models_->At(index)); }
    float SizeOf(const std::string& name) const {
        auto it = params.ItemSizes.find(name);
        if (it == params.ItemSizes.end())
            throw Platform::KeyNotFoundError("No item size for template '" + name + "'");
        return it->second;
    }
};

}  // namespace Tovarin::Scripts::UIModule::Adapter
