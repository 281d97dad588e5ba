/*
 * Checks that registered UI classes can be found by name and by base class, and that their fields
 * can be written and turned into JSON through the registry.
 */
#include <gtest/gtest.h>

#include "platform/core/Registry.h"
#include "platform/engine/EngineClasses.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiClasses.h"

using namespace Platform;

namespace {

TEST(UiClasses, WidgetsAreRegisteredWithTheirFields) {
    Registry reg;
    RegisterEngineClasses(reg);
    RegisterUiClasses(reg);
    std::vector<std::string> graphics;
    for (const ClassInfo* c : reg.ConcreteDerived<Graphic>()) graphics.push_back(c->ShortName());
    // The comparison is exact and ordered, so another concrete Graphic subclass would fail here.
    EXPECT_EQ(graphics, (std::vector<std::string>{"Image", "RawImage", "Text"}));
    for (const char* name :
         {"Button", "ScrollRect", "RecyclingGridView", "EventSystem", "CanvasGroup"})
        EXPECT_NE(reg.FindByName(name), nullptr) << name;
    auto rt = reg.CreateUnique<RectTransform>(*reg.FindByName("RectTransform"));
    reg.SetField(reg.Ref(rt.get()), "sizeDelta", std::any(Vector2(300, 40)));
    EXPECT_EQ(rt->sizeDelta, Vector2(300, 40));
    // Nothing has set the pivot, so 0.5 is the value a new RectTransform starts with.
    Json json = reg.FindByName("RectTransform")->FindField("pivot")->ToJson(reg.Ref(rt.get()));
    EXPECT_EQ(json["x"], 0.5);
}

}  // namespace
