#pragma once
// SkeletonAnimation: the component that owns a Skeleton and its AnimationState, updates them
// on the frame loop and draws the skeleton's slots (a world Renderer).
//
// Set-up: the skeleton comes from the content key in `skeletonDataAsset` (loaded in Awake;
// a failed load writes one console error and leaves the component without a skeleton) or
// from SetSkeletonData. Initialising makes the skeleton, sets `initialSkinName` when the data
// has that skin, then, when `initialSkins` is not empty, one skin combining those (later ones
// over earlier ones; names the data lacks are skipped), poses the setup pose and starts
// `animationName` on track 0 with `loop` when it is set. Without a skeleton every call below is a
// no-op and the getters answer null.
//
// Frame: Update advances the state by the scaled frame delta x timeScale and applies it;
// LateUpdate (after tweens, so tweened bone scales show the same frame) derives the world
// transforms and then runs the UpdateWorld() callbacks, through which the rag-doll puts the
// bodied bones where their bodies are. Render draws slot attachments in slot order with
// colour = shape x slot x skeleton x `color` x material tint.
//
// DrawSlots draws the same slots through any mapping of skeleton space to screen pixels (the
// UI's SkeletonGraphic uses it); SetDrawnInWorld(false) keeps the world cameras from drawing the
// skeleton as well.
//
// Skins: SetSkin(name) changes only the slots that skin covers (see Skeleton.h); an unknown
// name is a KeyNotFoundError. Main thread only.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/engine/Event.h"
#include "platform/render/Renderer.h"

namespace Platform {

class SkeletonAnimation : public Renderer {
public:
    SkeletonAnimation() = default;
    // Copies the settings; the copy builds its own skeleton when it awakes.
    SkeletonAnimation(const SkeletonAnimation& other);
    ~SkeletonAnimation() override;

    // Makes the skeleton now (again when overwrite is set or there is none yet).
    void Initialize(bool overwrite = false);
    // Uses this data (instead of the content key) and initialises again.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    bool IsValid() const { return skeleton_ != nullptr; }

    Skeleton* GetSkeleton() const { return skeleton_.get(); }
    AnimationState* GetAnimationState() const { return state_.get(); }
    const SkeletonData* GetSkeletonData() const;

    // Track 0 shortcut.
    TrackEntry* SetAnimation(std::string_view name, bool loop);
    Bone* FindBone(std::string_view name) const;
    void SetSkin(std::string_view name);
    void SetSkin(SkinPtr skin);
    // Setup pose of bones and slots (the current skin stays).
    void SetToSetupPose();
    // Applies the state to the skeleton and derives the world transforms now.
    void ApplyNow();

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // Callbacks after each world-transform update; Add returns an id for Remove.
    Event<Skeleton&>& UpdateWorld() { return updateWorld_; }

    void Render(const RenderContext& context) override;
    // Slots in slot order; `toScreen` maps skeleton space to pixels, `pixelsPerUnit` scales
    // widths and radii, `rotation` (degrees) turns sprites, `base` tints everything.
    void DrawSlots(IRenderer& renderer, const std::function<Vector2(Vector2)>& toScreen,
                   float pixelsPerUnit, float rotation, Color base);
    bool DrawnInWorld() const { return drawnInWorld_; }
    void SetDrawnInWorld(bool on) { drawnInWorld_ = on; }

    // Fields (registered under these names).
    std::string skeletonDataAsset;  // content key, e.g. "Skeletons/StickFigure"
    std::string initialSkinName = "default";
    std::vector<std::string> initialSkins;
    std::string animationName;
    bool loop = true;
    float timeScale = 1;
    Color color = Color::White();

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void UpdateWorldNow();

    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    Event<Skeleton&> updateWorld_;
    std::set<std::string, std::less<>> failedSprites_;
    bool drawnInWorld_ = true;
};

}  // namespace Platform
