/*
 * Pins down four UI helpers: box contact, width copying, reuse of an item presenter, and appending
 * presenters to a list as their views load. A small fake presenter counts its calls and exposes
 * the completion source behind its view task, so a test chooses when and how a load ends, with no
 * engine or frames. The follow-up work runs inside the TrySet calls, so results can be checked
 * straight after them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/Scripts/UIModule/Utilities/ExtensionMethod.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/ui/RectTransform.h"

namespace {

using Tovarin::Scripts::UIModule::Utilities::Bounds;
using Tovarin::Scripts::UIModule::Utilities::ExtensionMethod;

// An item presenter whose view load finishes when the test says so.
struct LoadingPresenter {
    Platform::TaskCompletionSource<void> viewLoaded;
    int setViews = 0;
    std::vector<int> bound;
    Platform::Task<> SetView(Platform::Transform*) {
        ++setViews;
        return viewLoaded.GetTask();
    }
    // Chosen when a ready view is handed over, with int as the view type; there is no load, hence
    // no task to wait for.
    void SetView(int*) { ++setViews; }
    void BindData(int model) { bound.push_back(model); }
};

TEST(ExtensionMethodTest, BoxesOverlapOrTouchOnEveryAxis) {
    const Bounds unit{{0, 0, 0}, {1, 1, 1}};
    const std::pair<Bounds, bool> cases[] = {
        {{{0.5f, 0.5f, 0.5f}, {2, 2, 2}}, true},           // overlap
        {{{1, 0, 0}, {2, 1, 1}}, true},                    // shared face
        {{{1, 1, 1}, {2, 2, 2}}, true},                    // shared corner
        {{{0.2f, 0.2f, 0.2f}, {0.8f, 0.8f, 0.8f}}, true},  // inside
        {{{1.01f, 0, 0}, {2, 1, 1}}, false},
        {{{0, 0, -3}, {1, 1, -0.1f}}, false},  // apart on z only
    };
    for (const auto& [other, expected] : cases) {
        EXPECT_EQ(ExtensionMethod::CheckObjectOnBound(nullptr, unit, other), expected);
        // Contact is symmetric, so swapping the boxes must not change the answer.
        EXPECT_EQ(ExtensionMethod::CheckObjectOnBound(nullptr, other, unit), expected);
    }
}

TEST(ExtensionMethodTest, ChildTakesTheParentWidthAndKeepsItsHeight) {
    Platform::RectTransform parent, child;
    parent.SetSizeDelta({320, 50});
    child.SetSizeDelta({10, 77});
    // The heights differ on purpose: 10 x 77 under 320 x 50 must become 320 x 77, and a copied
    // height would show up as 50.
    ExtensionMethod::FillChildWidthWithParentWidth(nullptr, child, parent);
    EXPECT_EQ(child.SizeDelta().x, 320);
    EXPECT_EQ(child.SizeDelta().y, 77);
}

TEST(ExtensionMethodTest, ExistingPresenterIsOnlyBoundAgain) {
    int made = 0;
    std::function<std::shared_ptr<LoadingPresenter>()> make = [&] {
        ++made;
        return std::make_shared<LoadingPresenter>();
    };
    std::shared_ptr<LoadingPresenter> presenter;
    int view = 0;
    // `presenter` is null here, so the helper calls the factory, stores the result through the
    // reference and sets the view. The second call finds it filled and goes straight to binding 2.
    ExtensionMethod::InstantiateUIPresenter(make, presenter, &view, 1);
    ExtensionMethod::InstantiateUIPresenter(make, presenter, &view, 2);
    ASSERT_TRUE(presenter);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(presenter->setViews, 1);
    EXPECT_EQ(presenter->bound, (std::vector<int>{1, 2}));
}

TEST(ExtensionMethodTest, AddAppendsInViewLoadOrderAndDropsFailedViews) {
    auto a = std::make_shared<LoadingPresenter>();
    auto b = std::make_shared<LoadingPresenter>();
    auto c = std::make_shared<LoadingPresenter>();
    std::vector<std::shared_ptr<LoadingPresenter>> list;
    ExtensionMethod::Add(list, a, nullptr, 1);
    ExtensionMethod::Add(list, b, nullptr, 2);
    ExtensionMethod::Add(list, c, nullptr, 3);
    EXPECT_TRUE(list.empty());
    // The loads end in the order b, c, a. The failed c is neither listed nor bound, which leaves
    // {b, a} although a was added first.
    b->viewLoaded.TrySetResult();
    c->viewLoaded.TrySetException(std::make_exception_ptr(Platform::IoError("no template")));
    a->viewLoaded.TrySetResult();
    EXPECT_EQ(list, (std::vector<std::shared_ptr<LoadingPresenter>>{b, a}));
    EXPECT_EQ(a->bound, (std::vector<int>{1}));
    EXPECT_TRUE(c->bound.empty());
}

}  // namespace
