/*
 * Runs a skeleton through the frame loop and turns its slots into renderer calls. Initialize
 * creates the skeleton and its animation state as a pair from one shared data object, so the other
 * methods test only the skeleton before using both. Update changes local poses, LateUpdate derives
 * world transforms from them and informs listeners, and Render then reads the result. Render
 * supplies DrawSlots with a mapping to the screen, a pixel scale and a base colour, so the drawing
 * code itself knows nothing of cameras or of this object's transform.
 */
#include "platform/anim/SkeletonAnimation.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/Console.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/TextureCache.h"

namespace Platform {

// The constant skeleton data is shared with the source, while the skeleton, the animation state
// and the UpdateWorld callbacks are left empty, so a copy never poses or notifies through the
// original's objects.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Renderer(other),
      skeletonDataAsset(other.skeletonDataAsset),
      initialSkinName(other.initialSkinName),
      initialSkins(other.initialSkins),
      animationName(other.animationName),
      loop(other.loop),
      timeScale(other.timeScale),
      color(other.color),
      data_(other.data_) {}

SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::Awake() {
    Initialize();
}

void SkeletonAnimation::Initialize(bool overwrite) {
    if (skeleton_ && !overwrite) return;
    // Data already held wins over the content key, so Initialize(true) rebuilds from the same data
    // and does not load again.
    if (!data_ && !skeletonDataAsset.empty()) {
        try {
            data_ = SkeletonData::Load(skeletonDataAsset);
        } catch (const std::exception& e) {
            Console::Error("SkeletonAnimation on '" + Name() + "': " + e.what());
            // Leaves data_ null, so a later Initialize tries the load again.
            return;
        }
    }
    if (!data_) return;
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    // Checked first because Skeleton::SetSkin throws for an unknown name, whereas here a missing
    // initial skin is simply passed over.
    if (!initialSkinName.empty() && data_->FindSkin(initialSkinName))
        skeleton_->SetSkin(initialSkinName);
    if (!initialSkins.empty()) {
        auto combined = std::make_shared<Skin>("combined");
        for (const std::string& name : initialSkins)
            if (SkinPtr skin = data_->FindSkin(name)) combined->AddSkin(*skin);
        skeleton_->SetSkin(combined);
    }
    // Must follow the skin choice: it fills each slot from the skin that is current at this point,
    // falling back to the default skin.
    skeleton_->SetSlotsToSetupPose();
    if (!animationName.empty()) {
        if (data_->FindAnimation(animationName))
            state_->SetAnimation(0, animationName, loop);
        else
            Console::Error("SkeletonAnimation on '" + Name() + "': no animation '" + animationName +
                           "'");
    }
    // Gives the bones valid world transforms at once, so code that reads them before the first
    // LateUpdate does not see an unposed skeleton.
    ApplyNow();
}

// The old skeleton and state are dropped before initialising, so bone, slot and track pointers
// taken from them become invalid. Passing null makes Initialize fall back to the content key, if
// one is set.
void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    skeleton_.reset();
    state_.reset();
    Initialize(true);
}

const SkeletonData* SkeletonAnimation::GetSkeletonData() const {
    return skeleton_ ? &skeleton_->Data() : nullptr;
}

TrackEntry* SkeletonAnimation::SetAnimation(std::string_view name, bool loopIt) {
    if (!state_) return nullptr;
    return state_->SetAnimation(0, name, loopIt);
}

Bone* SkeletonAnimation::FindBone(std::string_view name) const {
    return skeleton_ ? skeleton_->FindBone(name) : nullptr;
}

void SkeletonAnimation::SetSkin(std::string_view name) {
    if (skeleton_) skeleton_->SetSkin(name);
}

void SkeletonAnimation::SetSkin(SkinPtr skin) {
    if (skeleton_) skeleton_->SetSkin(std::move(skin));
}

void SkeletonAnimation::SetToSetupPose() {
    if (skeleton_) skeleton_->SetToSetupPose();
}

void SkeletonAnimation::ApplyNow() {
    if (!skeleton_) return;
    state_->Apply(*skeleton_);
    UpdateWorldNow();
}

// Callers must have checked skeleton_. Listeners run after the derivation, so they see this pass's
// world transforms and may overwrite them before drawing.
void SkeletonAnimation::UpdateWorldNow() {
    skeleton_->UpdateWorldTransform();
    updateWorld_.Invoke(*skeleton_);
}

void SkeletonAnimation::Update() {
    if (!skeleton_) return;
    state_->Update(Time::DeltaTime() * timeScale);
    state_->Apply(*skeleton_);
}

void SkeletonAnimation::LateUpdate() {
    if (skeleton_) UpdateWorldNow();
}

void SkeletonAnimation::Render(const RenderContext& ctx) {
    if (!skeleton_ || !drawnInWorld_) return;
    Transform* t = GetTransform();
    if (!t) return;
    const Matrix4x4 m = t->LocalToWorldMatrix();
    Vector3 lossy = t->LossyScale();
    // Widths and radii need one factor, so the two axes are averaged. Absolute values keep a
    // mirrored object from cancelling out: scale (-1, 1) gives (1 + 1) / 2 = 1, not 0.
    const float objScale = (std::fabs(lossy.x) + std::fabs(lossy.y)) * 0.5f;
    const Color base = skeleton_->color * color * Look(ctx.time).tint;
    DrawSlots(
        ctx.renderer,
        [&](Vector2 p) { return ctx.ToScreen(m.MultiplyPoint(Vector3(p.x, p.y, 0))); },
        ctx.ToPixels(objScale), t->EulerAngles().z, base);
}

void SkeletonAnimation::DrawSlots(IRenderer& renderer,
                                  const std::function<Vector2(Vector2)>& toScreen,
                                  float pixelsPerUnit, float rotation, Color base) {
    if (!skeleton_ || base.a <= 0) return;
    const float objRotation = rotation;
    auto screen = [&](Vector2 skeletonPoint) { return toScreen(skeletonPoint); };
    auto toPixels = [pixelsPerUnit](float length) { return length * pixelsPerUnit; };
    std::vector<Vector2> pts;
    for (const Slot& slot : skeleton_->Slots()) {
        if (!slot.attachment) continue;
        const Bone& bone = *slot.bone;
        const float boneScale = (bone.WorldScaleX() + bone.WorldScaleY()) * 0.5f;
        const Color slotColor = base * slot.color;
        for (const AttachmentShape& s : slot.attachment->shapes) {
            Color c = slotColor * s.color;
            if (c.a <= 0) continue;
            switch (s.type) {
                case ShapeType::Circle: {
                    Vector2 at = screen(bone.LocalToWorld(s.offset));
                    float r = toPixels(s.radius * boneScale);
                    if (s.filled)
                        renderer.FillCircle(at, r, c);
                    else
                        renderer.DrawCircle(at, r, c, toPixels(s.width * boneScale));
                    break;
                }
                case ShapeType::Box: {
                    // The corners are turned about the box centre in bone space, then moved by the
                    // offset, and only then mapped through the bone. A 2 x 1 box with rotation 90
                    // has half sizes 1 and 0.5, so its corner (-1, -0.5) lands at (0.5, -1) from
                    // the offset.
                    float rad = s.rotation * Mathf::Deg2Rad;
                    float cs = std::cos(rad), sn = std::sin(rad);
                    float hw = s.size.x * 0.5f, hh = s.size.y * 0.5f;
                    const std::array<Vector2, 4> corners{Vector2{-hw, -hh}, Vector2{hw, -hh},
                                                         Vector2{hw, hh}, Vector2{-hw, hh}};
                    pts.clear();
                    for (Vector2 k : corners)
                        pts.push_back(screen(bone.LocalToWorld(
                            {s.offset.x + k.x * cs - k.y * sn, s.offset.y + k.x * sn + k.y * cs})));
                    renderer.FillPolygon(pts, c);
                    break;
                }
                case ShapeType::Line:
                case ShapeType::Polyline: {
                    float w = toPixels(s.width * boneScale);
                    pts.clear();
                    for (Vector2 p : s.points) pts.push_back(screen(bone.LocalToWorld(p)));
                    // Written as i + 1 < size because size - 1 would wrap to a huge unsigned value
                    // for an empty list.
                    for (size_t i = 0; i + 1 < pts.size(); ++i)
                        renderer.DrawLine(pts[i], pts[i + 1], w, c);
                    // Discs of the line's own width round the ends and fill the notches where
                    // segments meet at an angle; lines of 2 pixels or less go without.
                    if (w > 2.0f)
                        for (Vector2 p : pts) renderer.FillCircle(p, w * 0.5f, c);
                    break;
                }
                case ShapeType::Polygon: {
                    pts.clear();
                    for (Vector2 p : s.points) pts.push_back(screen(bone.LocalToWorld(p)));
                    renderer.FillPolygon(pts, c);
                    break;
                }
                case ShapeType::Sprite: {
                    // Rendering repeats every frame, so a sprite that failed once is remembered by
                    // its key; otherwise each frame would retry the load and write the same error
                    // again.
                    if (failedSprites_.contains(s.sprite)) break;
                    std::shared_ptr<Sprite> sprite;
                    try {
                        sprite = TextureCache::Shared().LoadSprite(s.sprite);
                    } catch (const std::exception& e) {
                        failedSprites_.insert(s.sprite);
                        Console::Error("SkeletonAnimation on '" + Name() + "': " + e.what());
                        break;
                    }
                    Vector2 at = screen(bone.LocalToWorld(s.offset));
                    float w = toPixels(s.size.x * boneScale);
                    float h = toPixels(s.size.y * boneScale);
                    TextureDraw d;
                    d.texture = sprite->Texture().get();
                    d.source = sprite->TextureRect();
                    // The destination is centred on the mapped point: at (100, 50) with w 20 and h
                    // 10 it starts at (90, 45).
                    d.destination = Rect(at.x - w * 0.5f, at.y - h * 0.5f, w, h);
                    // The object, bone and shape angles add up before the sign is turned: 30, 45
                    // and 15 degrees give -90.
                    d.rotation = -(objRotation + bone.WorldRotation() + s.rotation);
                    d.tint = c;
                    renderer.DrawTexture(d);
                    break;
                }
            }
        }
    }
}

}  // namespace Platform
