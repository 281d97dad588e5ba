#pragma once
// BasicGridAdapter<TModel, TView, TPresenter>: a recycling grid of cells from one template,
// each bound to a TPresenter (a BaseUIItemPresenter<TView, TModel>). Models() lets other code
// read the models. See ItemAdapterCore.h for filling, rebinding and errors.
#include "framework/Scripts/UIModule/Adapter/ItemAdapterCore.h"
#include "platform/ui/RecyclingGridView.h"

namespace Tovarin::Scripts::UIModule::Adapter {

class MyGridItemViewsHolder : public Platform::ViewsHolder {};

template <class TModel, class TView, class TPresenter>
class BasicGridAdapter
    : public ItemAdapterCore<TModel, TView, TPresenter, Platform::RecyclingGridView,
                             MyGridItemViewsHolder> {};

}  // namespace Tovarin::Scripts::UIModule::Adapter
