// The figure as the player sees it, drawn off-screen to PNG files in the build tree
// (figure-pictures/): standing and balancing, hanging on a rope, and after a blast. A few
// pixels of each are checked where the figure, the rope and the blood must be.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "FigureFixture.h"
#include "game/Scripts/Gameplay/Level/RopeCutterView.h"
#include "platform/anim/Rope.h"
#include "platform/anim/RopeNode.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"

namespace FigureTest {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Rgb {
    int r, g, b;
};

class FigurePicturesTest : public FigureFixture {
protected:
    void Configure(Platform::EngineHostOptions& options) override {
        options.offscreen = true;
        options.width = kWidth;
        options.height = kHeight;
    }
    // Draws the stage camera's view and keeps it as figure-pictures/<name>.png.
    std::shared_ptr<Platform::Texture2D> Picture(const std::string& name) {
        auto shot = Platform::RenderSystem::Current()->Capture(*Cam(), kWidth, kHeight);
        const auto dir = std::filesystem::path(RP_BUILD_DIR) / "figure-pictures";
        std::filesystem::create_directories(dir);
        shot->SavePng(dir / (name + ".png"));
        return shot;
    }
    // The pixel under a world point.
    Rgb At(const Platform::Texture2D& shot, Vector3 world) {
        auto s = Cam()->WorldToScreenPoint(world);
        const int x = std::clamp(static_cast<int>(s.x), 0, kWidth - 1);
        const int y = std::clamp(static_cast<int>(s.y), 0, kHeight - 1);
        auto p = shot.GetPixel(x, y);
        return {p.r, p.g, p.b};
    }
    static bool Dark(Rgb c) { return c.r < 80 && c.g < 80 && c.b < 90; }
    static bool Backdrop(Rgb c) { return c.r > 200 && c.g > 195 && c.b > 170 && c.b < 230; }
    static bool Bloody(Rgb c) { return c.r > 110 && c.g < 60 && c.b < 60; }
    int CountBlood(const Platform::Texture2D& shot) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                auto p = shot.GetPixel(x, y);
                if (Bloody({p.r, p.g, p.b})) ++n;
            }
        return n;
    }
    Vector3 Along(const char* bone, float distance) {
        auto* t = Bone(bone)->GetTransform();
        return t->Position() + t->Right() * distance;
    }
};

TEST_F(FigurePicturesTest, StandingBalancedOnTheFloor) {
    BoundFigure({0, -6, 0});
    Seconds(2);
    auto shot = Picture("standing");
    // Body line, legs and the head's outline are dark; the face is light; around is the stage.
    EXPECT_TRUE(Dark(At(*shot, Along("hip", 0.5f))));
    EXPECT_TRUE(Dark(At(*shot, Along("calf_L", 0.5f))));
    EXPECT_TRUE(Dark(At(*shot, Along("thigh_R", 0.5f))));
    const Rgb face = At(*shot, Along("head", 0.33f) + Vector3(0, 0, 0));
    EXPECT_GT(face.r, 200);
    EXPECT_TRUE(Backdrop(At(*shot, {3, -3, 0})));
    EXPECT_TRUE(Backdrop(At(*shot, Along("head", 1.2f))));
    // The floor below the feet.
    const Rgb floor = At(*shot, {0, -8.5f, 0});
    EXPECT_GT(floor.g, floor.r);
}

TEST_F(FigurePicturesTest, HangingOnARope) {
    Figure({0, 0, 0});
    auto* rope = GameObject::Create("Rope1");
    auto* start = GameObject::Create("Anchor", rope->GetTransform());
    start->GetTransform()->SetPosition({0, 6, 0});
    auto* tack = GameObject::Create("Tack", rope->GetTransform());
    tack->GetTransform()->SetPosition({0, 0.8f, 0});
    auto* kit = rope->AddComponent<Platform::Rope>();
    kit->startTack = Platform::Handle<GameObject>(start);
    kit->endTack = Platform::Handle<GameObject>(tack);
    kit->settings.nodeCount = 10;
    kit->lineWidth = 0.12f;
    auto* view = rope->AddComponent<GP::Level::RopeCutterView>();
    view->tackOnAgent = Platform::Handle<GameObject>(tack);
    view->connectBoneOffset = 0.8f;
    PlayState()->Add("Rope1", rope);
    Run("set_rope", nullptr, "Rope1:Stickman:hip");
    ASSERT_TRUE(WaitForBones());
    Seconds(2);
    auto shot = Picture("hanging");
    const Rgb strand = At(*shot, {kit->Nodes()[3]->GetTransform()->Position()});
    EXPECT_GT(strand.r, strand.b + 40);  // brown rope
    EXPECT_TRUE(Dark(At(*shot, Along("hip", 0.5f))));
    EXPECT_GT(Bone("hip")->GetTransform()->Position().y, -1.5f);
    EXPECT_TRUE(Backdrop(At(*shot, {0, -6.5f, 0})));
}

TEST_F(FigurePicturesTest, AfterABlastThePartsFlyApartWithBlood) {
    auto* figure = BoundFigure({0, -6, 0});
    // As the levels' win rows do: the X-eyed face on the kill.
    Bus().Subscribe<G::Signal::RagdollKilledSignal>(
        [this, figure](const auto&) { Run("set_skin_skeleton", figure, "face/face19"); });
    Seconds(1);
    Prop("Mine", {0.9f, -7.8f, 0}, {0.6f, 0.4f}, {"explosion"});
    ASSERT_TRUE(RunUntil([&] { return Agent()->Exploded(); }, 10));
    Frames(12);
    auto shot = Picture("blast");
    EXPECT_GT(CountBlood(*shot), 40);
    // Parts thrown up: the hip is well above where it stood.
    EXPECT_GT(Bone("hip")->GetTransform()->Position().y, -5.0f);
    EXPECT_TRUE(Agent()->DizzyInstanceObject()->ActiveSelf());
}

}  // namespace
}  // namespace FigureTest
