#pragma once
// BasicListAdapter<TModel, TView, TPresenter>: a recycling list whose cells all come from the
// view's one item template, each bound to a TPresenter (a BaseUIItemPresenter<TView, TModel>).
// A concrete adapter is a component subclass that only fixes the three types. See
// ItemAdapterCore.h for filling, rebinding and errors.
#include "framework/Scripts/UIModule/Adapter/ItemAdapterCore.h"
#include "platform/ui/RecyclingListView.h"

namespace Tovarin::Scripts::UIModule::Adapter {

class MyListItemViewsHolder : public Platform::ViewsHolder {};

template <class TModel, class TView, class TPresenter>
class BasicListAdapter
    : public ItemAdapterCore<TModel, TView, TPresenter, Platform::RecyclingListView,
                             MyListItemViewsHolder> {};

}  // namespace Tovarin::Scripts::UIModule::Adapter
