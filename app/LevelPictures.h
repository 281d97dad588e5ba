#pragma once
// The pictures of a level replay: the frame as it stands, drawn off-screen, saved as a PNG and
// checked by its pixels. The frame must not be blank: no one colour covers nearly all of it, and
// the level's props show (drawn without the level, the picture differs in enough pixels beyond
// the figure's). The figure must show: drawn without it, the picture differs in enough pixels,
// about a third of a figure standing in view. Runs draw only these frames, so a replay with
// pictures costs six software draws.
#include <filesystem>
#include <string>

namespace Platform {
class EngineHost;
}

namespace RagdollPuzzle {

struct PictureCheck {
    bool pass = false;
    std::string why;         // what failed, empty on a pass
    long figurePixels = 0;   // pixels that change when the figure is left out
    long levelPixels = 0;    // pixels that change when the whole level is left out
    double topColour = 1.0;  // the share of the frame its most common colour covers
};

// Fewest pixels the figure and the level's other props cover in a picture (a figure standing in
// view covers about 2700 at 540x960), and the most of one picture one colour may fill.
inline constexpr long kMinFigurePixels = 1000;
inline constexpr long kMinPropPixels = 1000;
inline constexpr double kMaxTopColour = 0.97;

// Draws the active gameplay scene's frame now (its figure is the level's "Stickman"), writes it
// to `png` and checks it. The host must draw off-screen; drawing stays as it was around the call.
PictureCheck DrawAndCheckPicture(Platform::EngineHost& host, const std::filesystem::path& png);

}  // namespace RagdollPuzzle
