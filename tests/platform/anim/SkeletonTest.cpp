// Skeleton data, skins and animations, on a small inline skeleton and on the figure asset.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimFixture.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Errors.h"

namespace Platform::AnimTest {
namespace {

using Json = nlohmann::ordered_json;

// root -> arm (length 1, along x) -> hand; three slots; skins that overlap on "hand".
const char* kSmall = R"({
  "name": "small",
  "bones": [{"name": "root"},
            {"name": "arm", "parent": "root", "x": 1, "rotation": 90, "length": 1},
            {"name": "hand", "parent": "arm", "x": 1, "scaleX": 2}],
  "slots": [{"name": "body", "bone": "root"}, {"name": "arm", "bone": "arm"},
            {"name": "hand", "bone": "hand", "color": "#ff000080"}],
  "skins": {
    "default": {"body": {"type": "circle", "radius": 1}, "arm": {"type": "box"},
                "hand": {"type": "circle", "radius": 0.1}},
    "a": {"arm": {"type": "circle", "radius": 2}, "hand": {"type": "circle", "radius": 0.2}},
    "b": {"hand": {"type": "circle", "radius": 0.3}}
  },
  "animations": {
    "swing": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 2, "angle": 40}]},
                        "hand": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 0, "y": 2}],
                                 "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 3, "y": 1}]}}}
  }
})";

// Parses the text anew on each call, so the tests share no data object. The second argument is the
// source name that goes into error messages.
std::shared_ptr<const SkeletonData> Small() {
    return SkeletonData::FromJson(Json::parse(kSmall), "small.json");
}

// Radius of the slot's first shape, used to tell which skin an attachment came from, since the
// circles have different radii. An empty slot gives -1, which no circle in the data has.
float Radius(const Slot& s) {
    return s.attachment ? s.attachment->shapes.at(0).radius : -1;
}

TEST(SkeletonData, ParsesBonesSlotsSkinsAndWorldTransforms) {
    auto data = Small();
    ASSERT_EQ(data->Bones().size(), 3u);
    // Parents are stored as indices into the bone list: root is 0 and arm is 1.
    EXPECT_EQ(data->FindBone("hand")->parent, 1);
    // The last two hex digits are the alpha: 80 is 128.
    EXPECT_EQ(data->Slots()[2].color, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(data->Skins().size(), 3u);
    // The time of the latest key among the animation's timelines.
    EXPECT_EQ(data->FindAnimation("swing")->Duration(), 2.0f);

    Skeleton sk(data);
    // World values are computed here from the local ones, so this must run before they are read.
    sk.UpdateWorldTransform();
    // arm at (1, 0) turned 90: its x axis points up, so the hand sits at (1, 1).
    Vector2 hand = sk.FindBone("hand")->WorldPosition();
    EXPECT_NEAR(hand.x, 1, 1e-5);
    EXPECT_NEAR(hand.y, 1, 1e-5);
    // The hand has no rotation of its own and takes the arm's 90.
    EXPECT_NEAR(sk.FindBone("hand")->WorldRotation(), 90, 1e-4);
    EXPECT_NEAR(sk.FindBone("hand")->WorldScaleX(), 2, 1e-5);
}

// Each document has one defect, and the error must contain both the source name and a phrase that
// points to the defect. The phrases are fragments, so the rest of a message can be reworded
// freely.
TEST(SkeletonData, MalformedDocumentsNameTheProblem) {
    struct Case {
        const char* doc;
        const char* message;
    } cases[] = {
        {R"({"bones": []})", "non-empty 'bones'"},
        {R"({"bones": [{"name": "r"}, {"name": "a", "parent": "x"}]})", "parent 'x'"},
        {R"({"bones": [{"name": "r"}, {"name": "r", "parent": "r"}]})", "duplicate bone"},
        {R"({"bones": [{"name": "r"}, {"name": "a"}]})", "only the first bone"},
        {R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "q"}]})",
         "unknown bone 'q'"},
        {R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}],
             "skins": {"k": {"s": {"type": "hexagon"}}}})",
         "unknown shape type 'hexagon'"},
        {R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}],
             "skins": {"k": {"nope": {"type": "circle"}}}})",
         "unknown slot 'nope'"},
        {R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}],
             "skins": {"k": {"s": {"type": "circle", "color": "#12"}}}})",
         "bad colour"},
        {R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}],
             "skins": {"k": {"s": {"type": "line", "points": [[0, 0]]}}}})",
         "at least 2 points"},
        {R"({"bones": [{"name": "r", "limits": [5, -5]}]})", "limits must be"},
        {R"({"bones": [{"name": "r", "x": "far"}]})", "'x' is not a number"},
        {R"({"bones": [{"name": "r"}], "animations": {"a": {"bones": {"r": {"shear": []}}}}})",
         "unknown timeline"},
    };
    for (const Case& c : cases) {
        try {
            SkeletonData::FromJson(Json::parse(c.doc), "bad.json");
            // Reached only when the parser accepts a bad document. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const FormatError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(Skins, SettingASkinChangesOnlyTheSlotsItCovers) {
    auto data = Small();
    // Slots keep the order of the data: 0 is body, 1 is arm, 2 is hand.
    Skeleton sk(data);
    EXPECT_EQ(Radius(sk.Slots()[2]), 0.1f);  // default skin at setup
    // Skin b has an entry for the hand alone, so body and arm keep what the default skin gave
    // them.
    sk.SetSkin("b");
    EXPECT_EQ(Radius(sk.Slots()[2]), 0.3f);
    EXPECT_EQ(sk.Slots()[1].attachment->shapes[0].type, ShapeType::Box);  // untouched
    EXPECT_EQ(Radius(sk.Slots()[0]), 1.0f);
    sk.SetSkin("a");
    EXPECT_EQ(Radius(sk.Slots()[1]), 2.0f);
    sk.SetSkin("b");  // covers only the hand: the arm keeps skin a's attachment
    EXPECT_EQ(Radius(sk.Slots()[1]), 2.0f);
    EXPECT_EQ(Radius(sk.Slots()[2]), 0.3f);
    // A failed call must leave the current skin in place, which the next line checks.
    EXPECT_THROW(sk.SetSkin("missing"), KeyNotFoundError);
    EXPECT_EQ(sk.GetSkin()->Name(), "b");
}

TEST(Skins, CombinedSkinTakesLaterSkinsFirstAndSetupFallsBackToDefault) {
    auto data = Small();
    Skeleton sk(data);
    auto combined = std::make_shared<Skin>("combined");
    combined->AddSkin(*data->FindSkin("a"));
    combined->AddSkin(*data->FindSkin("b"));
    // Skins a and b both cover the hand, so their three entries become two: the later one replaces
    // the earlier.
    EXPECT_EQ(combined->Attachments().size(), 2u);
    sk.SetSkin(combined);
    // Looks every slot up again, first in the current skin and then in the default one. SetSkin
    // alone would leave uncovered slots as they were.
    sk.SetSlotsToSetupPose();
    EXPECT_EQ(Radius(sk.Slots()[0]), 1.0f);  // not covered: the default skin's
    EXPECT_EQ(Radius(sk.Slots()[1]), 2.0f);  // from a
    EXPECT_EQ(Radius(sk.Slots()[2]), 0.3f);  // b over a

    // An empty skin shows the default look after a setup pose.
    sk.SetSkin(std::make_shared<Skin>("default"));
    sk.SetSlotsToSetupPose();
    ASSERT_NE(sk.Slots()[1].attachment, nullptr);
    EXPECT_EQ(sk.Slots()[1].attachment->shapes[0].type, ShapeType::Box);
    EXPECT_EQ(Radius(sk.Slots()[2]), 0.1f);
}

TEST(Animation, TrackZeroLoopsHoldsOrScalesTime) {
    // The animation turns the arm by 40 degrees over 2 s, so 20 degrees per second; the expected
    // angles below follow from that.
    auto data = Small();
    Skeleton sk(data);
    AnimationState state(data);
    TrackEntry* e = state.SetAnimation(0, "swing", true);
    ASSERT_NE(e, nullptr);
    Bone* arm = sk.FindBone("arm");
    Bone* hand = sk.FindBone("hand");

    // Update only moves the track's time, and Apply writes the result to the bones, so both are
    // needed before a bone is read.
    state.Update(0.5f);
    state.Apply(sk);
    // A quarter of the way through: 40 * 0.5 / 2 = 10 degrees on top of the setup 90.
    EXPECT_NEAR(arm->rotation, 90 + 10, 1e-4);  // relative to the setup rotation
    EXPECT_NEAR(hand->y, 0.5f, 1e-5);
    // The keyed scale goes from 1 to 3, so it is 1.5 here; with the setup scale of 2 that makes 3.
    EXPECT_NEAR(hand->scaleX, 2 * 1.5f, 1e-5);  // setup scale times the keyed one

    state.Update(2.0f);  // 2.5 s into a 2 s loop -> 0.5 s again
    state.Apply(sk);
    EXPECT_NEAR(arm->rotation, 100, 1e-4);
    EXPECT_EQ(e->CompletedLoops(), 1);

    // Replaces the entry on track 0 and starts again from time 0, so the 5 s below run past the
    // end of the 2 s animation.
    state.SetAnimation(0, "swing", false);
    state.Update(5.0f);
    state.Apply(sk);
    EXPECT_NEAR(arm->rotation, 130, 1e-4);  // holds the last frame
    EXPECT_TRUE(state.GetCurrent(0)->IsComplete());

    // The entry's scale and the state's scale multiply: 1 s * 2 * 0.5 is 1 s of animation, which
    // gives 90 + 20 = 110.
    state.SetAnimation(0, "swing", true)->timeScale = 0.5f;
    state.timeScale = 2.0f;
    state.Update(1.0f);
    state.Apply(sk);
    EXPECT_NEAR(arm->rotation, 110, 1e-4);

    // Unknown names and negative tracks are refused with different errors, so a caller can tell a
    // missing animation from a bad index.
    EXPECT_THROW(state.SetAnimation(0, "fly", true), KeyNotFoundError);
    EXPECT_THROW(state.SetAnimation(-1, "swing", true), OutOfRangeError);
    // Restores the bones' local values; the state does not write to them again unless Apply is
    // called.
    sk.SetToSetupPose();
    EXPECT_EQ(arm->rotation, 90);
    EXPECT_EQ(hand->scaleX, 2);
}

// The plain tests above need only data in memory. These need the fixture's content folder,
// registered classes or frame loop.
class SkeletonComponent : public AnimFixture {};

TEST_F(SkeletonComponent, FigureAssetHasTheBonesAndSkinsTheGameNames) {
    auto data = SkeletonData::Load("Skeletons/StickFigure");
    for (const char* bone :
         {"head", "hip", "arm_L", "fore_arm_L", "arm_R", "fore_arm_R", "thigh_L", "calf_L",
          "thigh_R", "calf_R", "target", "pupil_L", "pupil_R", "mouth"})
        EXPECT_NE(data->FindBone(bone), nullptr) << bone;
    std::vector<std::string> skins = {"default",      "body/normal",   "head/head", "head/head2",
                                      "head_burning", "head_burning2", "head_ice",  "head_ice2",
                                      "mouth/mouth3", "mouth/mouth22"};
    // The faces are numbered without gaps from 1 to 36.
    for (int i = 1; i <= 36; ++i) skins.push_back("face/face" + std::to_string(i));
    for (const auto& s : skins) EXPECT_NE(data->FindSkin(s), nullptr) << s;
    // Compares pointers: the second load must return the same object, not an equal one.
    EXPECT_EQ(SkeletonData::Load("Skeletons/StickFigure"), data);  // cached
    EXPECT_THROW(SkeletonData::Load("Skeletons/Nobody"), KeyNotFoundError);
    // A key that climbs out of the folder is an invalid key, reported differently from an asset
    // that does not exist.
    EXPECT_THROW(SkeletonData::Load("../secrets"), InvalidKeyError);
}

TEST_F(SkeletonComponent, MouthOnACombinedSkinLeavesTheRestOfTheFigure) {
    GameObject* go = GameObject::Create("figure");
    auto* sa = go->AddComponent<SkeletonAnimation>();
    sa->skeletonDataAsset = "Skeletons/StickFigure";
    // Creates the skeleton right away, so the test can work on it without running a frame.
    sa->Initialize();
    Skeleton* sk = sa->GetSkeleton();
    ASSERT_NE(sk, nullptr);
    const SkeletonData& data = sk->Data();
    auto combined = std::make_shared<Skin>("combined");
    for (const char* name : {"body/normal", "head/head", "face/face20", "mouth/mouth22"})
        combined->AddSkin(*data.FindSkin(name));
    sa->SetSkin(combined);
    // Setting the skin fills the slots it covers; the setup pose then resolves the remaining ones,
    // so the record below is the complete look.
    sa->SetToSetupPose();
    // Filled in slot order and later read by the slot's data index, so it relies on the two orders
    // being the same.
    std::vector<AttachmentPtr> before;
    for (const Slot& s : sk->Slots()) before.push_back(s.attachment);

    // Replaces the combined skin as the current one, yet only the mouth slot may change. A setup
    // pose after this would lose the rest of the figure's look.
    sa->SetSkin("mouth/mouth3");
    int mouth = data.FindSlotIndex("mouth");
    for (const Slot& s : sk->Slots()) {
        if (s.data->index == mouth)
            EXPECT_EQ(s.attachment, data.FindSkin("mouth/mouth3")->GetAttachment(mouth));
        else
            EXPECT_EQ(s.attachment, before[s.data->index]) << s.data->name;
    }
    // Makes sure the comparison meant something: the head slot really held the combined skin's
    // attachment and was not empty before and after.
    EXPECT_EQ(before[data.FindSlotIndex("head")],
              data.FindSkin("head/head")->GetAttachment(data.FindSlotIndex("head")));
}

TEST_F(SkeletonComponent, AnimationRunsOnTheFrameLoopWithTimeScaleAndTweenableScale) {
    GameObject* go = GameObject::Create("small");
    auto* sa = go->AddComponent<SkeletonAnimation>();
    // Takes the data directly, so no asset has to be loaded for this small skeleton.
    sa->SetSkeletonData(Small());
    sa->SetAnimation("swing", true);
    sa->timeScale = 2;
    Bone* arm = sa->FindBone("arm");
    Bone* root = sa->FindBone("root");
    for (int i = 0; i < 15; ++i) app->RunFrame(1.0 / 60.0);  // 0.25 s x 2 = 0.5 s in
    // 0.5 s at 20 degrees per second is 10 on top of 90. The tolerance absorbs the rounding of
    // fifteen added steps.
    EXPECT_NEAR(arm->rotation, 100, 0.05);
    // A bone without a timeline keeps what a tween writes through its accessors.
    root->SetScaleX(1.5f);
    app->RunFrame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(root->ScaleX(), 1.5f);
    // The arm sits at x 1 under root, and root's new scale carries it to 1.5. This also shows that
    // the frame refreshed the world positions after the write.
    EXPECT_NEAR(sa->FindBone("arm")->WorldPosition().x, 1.5f, 1e-4);
}

}  // namespace
}  // namespace Platform::AnimTest
