/*
 * Draws the current frame, saves it and judges it by counting pixels. The same frame is drawn up
 * to three times: complete, with the figure hidden and with the level hidden, and each hidden draw
 * is compared with the complete one. The host runs no frame between the draws, so the differences
 * come from what was hidden. A missing scene, container or object is passed along as null and ends
 * as zero pixels, which fails the thresholds.
 */
#include "app/LevelPictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/Gameplay/GamePlaySystem.h"
#include "platform/core/Errors.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectContext.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/host/EngineHost.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"

namespace RagdollPuzzle {

namespace {

std::shared_ptr<Platform::Texture2D> Draw(Platform::EngineHost& host,
                                          Platform::RenderSystem& render) {
    render.RenderFrame();
    return host.Sdl()->ReadPixels();
}

// Colours are compared without alpha: the three colour bytes are packed into one key. Three equal
// pixels out of four give 0.75. A picture without pixels gives 1.0, which is above the limit and
// so counts as blank.
double TopColourShare(const Platform::Texture2D& picture) {
    const auto& px = picture.Pixels();
    std::unordered_map<std::uint32_t, long> counts;
    long top = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        const std::uint32_t c =
            std::uint32_t(px[i]) | std::uint32_t(px[i + 1]) << 8 | std::uint32_t(px[i + 2]) << 16;
        top = std::max(top, ++counts[c]);
    }
    const long all = static_cast<long>(px.size() / 4);
    return all ? static_cast<double>(top) / static_cast<double>(all) : 1.0;
}

long DifferentPixels(const Platform::Texture2D& a, const Platform::Texture2D& b) {
    const auto& pa = a.Pixels();
    const auto& pb = b.Pixels();
    long n = 0;
    // Compares up to the end of the shorter picture and ignores alpha, as the colour count does.
    for (std::size_t i = 0; i + 3 < pa.size() && i + 3 < pb.size(); i += 4)
        if (pa[i] != pb[i] || pa[i + 1] != pb[i + 1] || pa[i + 2] != pb[i + 2]) ++n;
    return n;
}

Platform::DiContainer* GameplayContainer(Platform::EngineHost& host) {
    Platform::Scene* scene = host.App().Scenes().GetActiveScene();
    if (!scene || scene->Name() != Game::Scripts::Gameplay::GameConstants::Gameplay) return nullptr;
    return host.Project().SceneContainer(*scene);
}

Platform::GameObject* Figure(Platform::DiContainer* container) {
    auto ids =
        container ? container->TryResolve<Game::Scripts::Gameplay::GamePlayDataState>() : nullptr;
    return ids ? ids->Find("Stickman") : nullptr;
}

Platform::GameObject* LevelObject(Platform::DiContainer* container) {
    auto system =
        container ? container->TryResolve<Game::Scripts::Gameplay::GamePlaySystem>() : nullptr;
    return system ? system->CurrentLevelObject() : nullptr;
}

// Pixels that change when `object` (and all under it) is left out of a draw.
long PixelsOf(Platform::EngineHost& host, Platform::RenderSystem& render,
              const Platform::Texture2D& picture, const Platform::GameObject* object) {
    if (!object) return 0;
    // The hidden object is cleared again before returning, so the next draw is complete except for
    // what it hides itself.
    render.SetHidden(object);
    auto without = Draw(host, render);
    render.SetHidden(nullptr);
    return DifferentPixels(picture, *without);
}

}  // namespace

PictureCheck DrawAndCheckPicture(Platform::EngineHost& host, const std::filesystem::path& png) {
    if (!host.Sdl()) throw Platform::InvalidOperationError("pictures need the off-screen renderer");
    auto* render = Platform::RenderSystem::Current();
    if (!render) throw Platform::InvalidOperationError("no render system to draw the picture");
    // Drawing may be switched off for the run, so it is turned on for these draws and put back
    // afterwards.
    const bool was = render->Drawing();
    render->SetDrawing(true);
    PictureCheck check;
    auto picture = Draw(host, *render);
    // Saved before the checks, so a picture that fails them is on disk too.
    picture->SavePng(png);
    check.topColour = TopColourShare(*picture);
    Platform::DiContainer* container = GameplayContainer(host);
    // The figure with all it carries (its blood included), then the whole level, left out.
    check.figurePixels = PixelsOf(host, *render, *picture, Figure(container));
    check.levelPixels = PixelsOf(host, *render, *picture, LevelObject(container));
    render->SetDrawing(was);
    // The first failing test gives the reason. A share of exactly 0.97 still passes, as the test
    // is for more than the limit.
    if (check.topColour > kMaxTopColour) {
        char why[96];
        std::snprintf(why, sizeof why, "blank: one colour covers %.1f%% of it",
                      check.topColour * 100.0);
        check.why = why;
    } else if (check.levelPixels - check.figurePixels < kMinPropPixels) {
        // The figure's pixels are subtracted so that it cannot stand in for the props: 3400 level
        // pixels with 2700 from the figure leave 700, below 1000, and fail.
        check.why = "the level's props show in " +
                    std::to_string(check.levelPixels - check.figurePixels) + " pixels (at least " +
                    std::to_string(kMinPropPixels) + " wanted)";
    } else if (check.figurePixels < kMinFigurePixels) {
        check.why = "the figure shows in " + std::to_string(check.figurePixels) +
                    " pixels (at least " + std::to_string(kMinFigurePixels) + " wanted)";
    }
    check.pass = check.why.empty();
    return check;
}

}  // namespace RagdollPuzzle
