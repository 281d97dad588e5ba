#pragma once
// A headless application with a UI system, a 1080x1920 reference canvas matching width, an
// event system and a scripted pointer; helpers to build rectangles and press the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace UiTest {

using namespace Platform;

class UiFixture : public ::testing::Test {
protected:
    std::unique_ptr<Application> app = std::make_unique<Application>();
    UiSystem& ui = UiSystem::Install(*app);
    PointerInput& input = PointerInput::Install(*app);
    ScriptedPointer pointer{input};
    Canvas* canvas = MakeCanvas("Canvas", 0);
    EventSystem* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    Canvas* MakeCanvas(const std::string& name, int order) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<CanvasScaler>();
        Canvas* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // A rectangle under parent (the canvas by default).
    RectTransform* Box(const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent : canvas->GetTransform());
        RectTransform* rt = go->AddComponent<RectTransform>();
        rt->Set(anchorMin, anchorMax, pivot, pos, size);
        return rt;
    }
    // A centred button of that size at that anchored position, with an image.
    Button* MakeButton(const std::string& name, Vector2 pos, Vector2 size,
                       Transform* parent = nullptr) {
        RectTransform* rt = Box(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size, parent);
        rt->GetGameObject()->AddComponent<Image>();
        return rt->GetGameObject()->AddComponent<Button>();
    }
    Platform::Rect Screen(const RectTransform* rt) {
        ui.UpdateLayout();
        auto r = ui.ScreenRect(rt);
        EXPECT_TRUE(r.has_value());
        return r.value_or(Platform::Rect());
    }
    // Press and release at a screen point over two frames.
    void Tap(Vector2 at) {
        pointer.Press(at);
        app->RunFrame();
        pointer.Release(at);
        app->RunFrame();
    }
    Vector2 CenterOf(const RectTransform* rt) { return Screen(rt).Center(); }
};

}  // namespace UiTest
