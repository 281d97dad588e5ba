// viewer: shows a prefab, the way the team looks at content.
//   viewer <prefab> [--frames N] [--png out.png] [--size WxH]
// <prefab> is a content key ("Prefabs/Saw") or a path to a prefab file. Without --png the
// prefab opens in a window (until it is closed, or N frames); with --png N frames (default 1)
// run off-screen on the virtual clock and the last one is written to the file. The prefab's
// own camera is used when it has one, else a camera at the origin showing 10 units of height.
// Views (a root with a RectTransform and no Canvas above it) are shown on a screen-space canvas
// scaled from 1080x1920, the way the game's root canvas shows them. Every class of the program is
// registered, so views of the framework and the feature layer open too.
#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/ProgramSetup.h"
#include "platform/anim/AnimClasses.h"
#include "platform/content/Resources.h"
#include "platform/core/Registry.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/Transform.h"
#include "platform/input/PointerInput.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderClasses.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/UiSystem.h"

namespace {

struct Options {
    std::string prefab;
    long frames = -1;
    std::string png;
    int width = 540, height = 960;
};

bool ParseInt(std::string_view v, long& out) {
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && p == v.data() + v.size();
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            if (!ParseInt(argv[++i], o.frames) || o.frames < 1) {
                std::fprintf(stderr, "viewer: --frames needs a positive number\n");
                return false;
            }
        } else if (a == "--png" && i + 1 < argc) {
            o.png = argv[++i];
        } else if (a == "--size" && i + 1 < argc) {
            std::string_view v = argv[++i];
            size_t x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string_view::npos || !ParseInt(v.substr(0, x), w) ||
                !ParseInt(v.substr(x + 1), h) || w < 1 || h < 1 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "viewer: --size needs WxH, each 1..8192\n");
                return false;
            }
            o.width = static_cast<int>(w), o.height = static_cast<int>(h);
        } else if (!a.starts_with("--") && o.prefab.empty()) {
            o.prefab = a;
        } else {
            std::fprintf(stderr, "viewer: unknown argument '%s'\n", argv[i]);
            return false;
        }
    }
    if (o.prefab.empty()) {
        std::fprintf(
            stderr,
            "usage: viewer <prefab key or file> [--frames N] [--png out.png] [--size WxH]\n");
        return false;
    }
    return true;
}

// A file path is read and parsed here; anything else is a content key.
Platform::GameObject* Open(const std::string& prefab) {
    auto& lib = Platform::PrefabLibrary::Default();
    std::filesystem::path file(prefab);
    if (std::filesystem::is_regular_file(file)) {
        auto doc = Platform::ParseJsonText(Platform::ReadTextFile(file), file.string());
        return lib.Instantiate(*lib.Add("viewer:" + file.string(), doc, file.string()));
    }
    return lib.Instantiate(prefab);
}

void EnsureCamera() {
    if (!Platform::Camera::AllCameras().empty()) return;
    Platform::GameObject* go = Platform::GameObject::Create("Viewer Camera");
    go->SetTag("MainCamera");
    go->GetTransform()->SetPosition({0, 0, -10});
    go->AddComponent<Platform::Camera>();
}

int Run(const Options& o) {
    bool offscreen = !o.png.empty();
    std::shared_ptr<Platform::SdlRenderer> renderer;
    if (offscreen) {
        renderer = Platform::SdlRenderer::CreateOffscreen(o.width, o.height);
    } else {
        Platform::SdlWindowOptions w;
        w.title = "Viewer - " + o.prefab;
        w.width = o.width, w.height = o.height;
        renderer = Platform::SdlRenderer::CreateWindow(w);
    }
    Platform::ApplicationOptions ao;
    ao.headless = offscreen;
    Platform::Application app(ao);
    Platform::RenderSystem::Install(app, renderer);
    if (!offscreen) {
        app.AddStageHandler(Platform::FrameStage::Input, [&] {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) app.Quit(0);
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    renderer->OnResized();
            }
        });
    }
    Platform::UiSystem::Install(app);
    Platform::PointerInput::Install(app);
    Platform::GameObject* opened = Open(o.prefab);
    if (opened && opened->GetComponent<Platform::RectTransform>() &&
        !opened->GetComponentInParent<Platform::Canvas>(true)) {
        Platform::GameObject* canvas = Platform::GameObject::Create("Viewer Canvas");
        canvas->AddComponent<Platform::RectTransform>();
        canvas->AddComponent<Platform::CanvasScaler>();
        canvas->AddComponent<Platform::Canvas>();
        opened->GetTransform()->SetParent(canvas->GetTransform(), false);
    }
    EnsureCamera();
    int code = app.Run(offscreen ? (o.frames < 0 ? 1 : o.frames) : o.frames);
    if (offscreen) {
        renderer->ReadPixels()->SavePng(o.png);
        std::printf("viewer: %ld frames of %s -> %s (%dx%d)\n", app.FrameCount(), o.prefab.c_str(),
                    o.png.c_str(), o.width, o.height);
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) return 2;
    Platform::Registry& reg = Platform::Registry::Instance();
    Platform::RegisterEngineClasses(reg);
    Platform::RegisterRenderClasses(reg);
    Platform::RegisterAnimClasses(reg);
    Platform::RegisterUiClasses(reg);
    Platform::DevConsole::Register(reg);
    RagdollPuzzle::RegisterProgramClasses();
    try {
        return Run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "viewer: %s\n", e.what());
        return 1;
    }
}
