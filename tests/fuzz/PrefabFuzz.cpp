// Fuzz entry point of the prefab loader and of scene loading: the bytes are parsed as a JSON
// prefab; what parses is instantiated once (a single root under the active scene) and loaded
// as a scene through the scene builder (every root a root of the new scene), with the engine's
// components registered and the headless systems installed, and one frame runs over it. The
// nested prefabs a text may name come from the content folder. Errors of the documented kinds
// are expected; anything else (a crash, a sanitizer report, another exception type) is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/anim/AnimClasses.h"
#include "platform/audio/AudioClasses.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Resources.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/KeyInput.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Physics2DSystem.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/render/RenderClasses.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/UiSystem.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

using namespace Platform;

struct Engine {
    Application* app = nullptr;
    PrefabLibrary* library = nullptr;
};

Engine Setup() {
    Fuzz::QuietConsole("the prefab loader");
    Registry& reg = Registry::Instance();
    RegisterEngineClasses(reg);
    RegisterRenderClasses(reg);
    RegisterPhysicsClasses(reg);
    RegisterAudioClasses(reg);
    RegisterUiClasses(reg);
    RegisterAnimClasses(reg);
    // Kept for the whole process: the run ends with exit(), not a teardown.
    Engine engine;
    engine.app = new Application();
    engine.library = new PrefabLibrary(reg);
    Application& app = *engine.app;
    PointerInput::Install(app).SetScreenSize(540, 960);
    KeyInput::Install(app);
    Physics2DSystem::Install(app);
    InstallTweens(app);
    AudioSystem::Install(app);
    RenderSystem::Install(app);
    UiSystem::Install(app);
    engine.library->InstallSceneBuilder(app.Scenes());
    engine.library->Add("Scenes/Empty", nlohmann::ordered_json::parse(R"({"objects": []})"),
                        "empty scene");
    app.Scenes().LoadScene("Empty");
    return engine;
}

}  // namespace

std::string_view Fuzz::Alphabet() {
    return R"({}[]:,"" 0123456789.-eE truefalsnul idnamecomponentsfieldschildrenrefprefab)"
           R"(transformpositionrotationscaleoverridesobjectstypeenabledactivetaglayer)"
           R"(Prefabs/RopeStickFigureSpriteRendererRigidbody2DBoxCollider2DCanvas\)";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Engine engine = Setup();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::ordered_json doc;
    try {
        doc = ParseJsonText(text, "fuzz.json");
    } catch (const FormatError& e) {
        Fuzz::Expected(e);
        return 0;
    }
    std::shared_ptr<const PrefabAsset> asset;
    try {
        // Under the scene's key, so the scene load below builds this text.
        asset = engine.library->Add("Scenes/Fuzz", doc, "fuzz.json");
    } catch (const Error& e) {
        Fuzz::Expected(e);
        return 0;
    }
    Application& app = *engine.app;
    if (asset->Roots().size() == 1) {
        GameObject* root = nullptr;
        try {
            root = engine.library->Instantiate(*asset);
        } catch (const Error& e) {
            Fuzz::Expected(e);
        }
        if (root != nullptr) {
            // Its own components may destroy it during the frame.
            const Handle<GameObject> handle(root);
            app.RunFrame();
            if (GameObject* alive = handle.Get()) Object::Destroy(alive);
            app.RunFrame();
        }
    }
    app.Scenes().LoadScene("Fuzz");
    app.RunFrame();
    app.Scenes().LoadScene("Empty");
    app.RunFrame();
    return 0;
}
