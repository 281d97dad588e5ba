/*
 * Sets up the process-wide registries and current-instance pointers, then builds an Application
 * and hangs the subsystems on its frame stages and services. Options pick a window, an off-screen
 * surface or no drawing at all, and a headless run also gets clocks driven by its own frames. Run
 * and RunFrames start the project on first use and then leave the loop to the Application. In
 * windowed mode an Input stage handler passes SDL events to input, focus, pause and resize
 * handling. The destructor takes things apart while what they depend on still exists, and resets
 * the globals last.
 */
#include "platform/host/EngineHost.h"

#include <SDL.h>

#include <atomic>
#include <chrono>

#include "platform/anim/AnimClasses.h"
#include "platform/async/WorkerPool.h"
#include "platform/audio/AudioClasses.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentCatalog.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/RegistryLookup.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/device/DeepLinks.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceClock.h"
#include "platform/device/Haptics.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/KeyInput.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Physics2DSystem.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderClasses.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/UserDataFolder.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

namespace {

// Headless, wall-clock time moves with the virtual frames: the clock starts at the system's
// "now" and advances by the application's unscaled time, so a headless run never waits in real
// time and reads the same durations on every run. Mirrored in an atomic at the start of each
// frame, since workers may read it.
class FrameDeviceClock : public IDeviceClock {
public:
    // Only the passing of time is virtual; the time zone offset still comes from the system.
    FrameDeviceClock()
        : utcStart_(std::chrono::system_clock::now()),
          offsetFrom_(std::make_shared<SystemDeviceClock>()) {}
    UtcTime UtcNow() const override {
        return utcStart_ +
               std::chrono::duration_cast<std::chrono::system_clock::duration>(Elapsed());
    }
    std::chrono::seconds UtcOffset(UtcTime at) const override { return offsetFrom_->UtcOffset(at); }
    // Counts from the clock's epoch, so it reads zero before the first frame. It shares Elapsed
    // with UtcNow, so 1.5 seconds of frames move both by 1.5 seconds.
    MonotonicTime Monotonic() const override {
        return MonotonicTime{} + std::chrono::duration_cast<MonotonicTime::duration>(Elapsed());
    }
    // Relaxed order is enough: the number stands alone and no other data is published with it. The
    // other two members are set once in the constructor, so workers can read them without a lock.
    void SetElapsed(double seconds) { elapsed_.store(seconds, std::memory_order_relaxed); }

private:
    std::chrono::duration<double> Elapsed() const {
        return std::chrono::duration<double>(elapsed_.load(std::memory_order_relaxed));
    }
    UtcTime utcStart_;
    std::shared_ptr<SystemDeviceClock> offsetFrom_;
    std::atomic<double> elapsed_{0};
};

}  // namespace

// The device clock is not reset here. The constructor calls this before it checks for a clock set
// beforehand, and a reset would drop that clock.
void ResetEngineGlobals() {
    Registry::Instance().Clear();
    PrefabLibrary::Default().Clear();
    PrefabLibrary::Default().SetCatalog(nullptr);
    ContentSystem::SetCurrent(nullptr);
    ContentRoot::ResetToDefault();
    KeyValueStore::SetCurrent(nullptr);
    UserDataFolder::ClearOverride();
    Device::SetBundleIdentifier(Device::kDefaultBundleIdentifier);
}

EngineHostOptions EngineHost::ForTests() {
    EngineHostOptions options;
    options.memoryStore = true;
    return options;
}

void EngineHost::ResetGlobals() {
    ResetEngineGlobals();
    // These run after the platform's own, so a layer's reset finds the registry already empty.
    for (auto& reset : options_.resets) reset();
}

EngineHost::EngineHost(EngineHostOptions options) : options_(std::move(options)) {
    // Comes before any registration, so classes left by earlier use of the process do not mix with
    // this host's.
    ResetGlobals();
    Registry& reg = Registry::Instance();
    RegisterEngineClasses(reg);
    RegisterRenderClasses(reg);
    RegisterPhysicsClasses(reg);
    RegisterAudioClasses(reg);
    RegisterUiClasses(reg);
    RegisterAnimClasses(reg);
    DevConsole::Register(reg);
    for (auto& list : options_.classLists) list(reg);
    if (!options_.contentRoot.empty()) ContentRoot::Set(options_.contentRoot);
    if (!options_.dataDir.empty()) UserDataFolder::SetOverride(options_.dataDir);
    if (options_.memoryStore) {
        memoryStore_ = std::make_shared<MemoryKeyValueStore>();
        KeyValueStore::SetCurrent(memoryStore_);
    }

    ApplicationOptions appOptions;
    appOptions.headless = options_.headless;
    appOptions.dataDir = options_.dataDir;
    app_ = std::make_unique<Application>(appOptions);

    // Depends on the root chosen above: setting ContentRoot after this line would not change the
    // catalog already loaded.
    catalog_ = ContentCatalog::Load(ContentRoot::Get());
    content_ = std::make_unique<ContentSystem>(catalog_);
    // The global gets a plain pointer while content_ keeps ownership, so the destructor has to
    // clear it before content_ goes.
    ContentSystem::SetCurrent(content_.get());
    // Prefab keys (nested ones included) resolve through the catalog like any content key.
    PrefabLibrary::Default().SetCatalog(catalog_);
    PrefabLibrary::Default().InstallSceneBuilder(app_->Scenes());

    if (!options_.headless) {
        // sdl_ and renderer_ share one object in the two SDL cases. With the null renderer sdl_
        // stays empty, which is why users of it test for null.
        sdl_ = SdlRenderer::CreateWindow();
        renderer_ = sdl_;
    } else if (options_.offscreen) {
        sdl_ = SdlRenderer::CreateOffscreen(options_.width, options_.height);
        renderer_ = sdl_;
    } else {
        renderer_ = std::make_shared<NullRenderer>(options_.width, options_.height);
    }

    PointerInput& input = PointerInput::Install(*app_);
    // Starts from the size in the options; in windowed mode a later size event replaces it.
    input.SetScreenSize(options_.width, options_.height);
    KeyInput::Install(*app_);
    Physics2DSystem::Install(*app_);
    InstallTweens(*app_);
    AudioSystem::Install(*app_,
                         options_.nullAudio ? AudioBackendChoice::Null : AudioBackendChoice::Auto);
    RenderSystem::Install(*app_, renderer_).SetDrawing(options_.draw);
    UiSystem::Install(*app_);
    app_->Services().Add(std::make_shared<Haptics>());
    // Headless, the handler is empty, so SDL is never asked to open a link. SDL_OpenURL returns 0
    // on success, hence the comparison.
    app_->Services().Add(std::make_shared<UrlOpener>(
        options_.headless ? UrlOpener::Handler()
                          : [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }));
    app_->Services().Add(std::make_shared<DeepLinks>(options_.deepLink));
    // The handler keeps a pointer to this host. That holds because the host cannot be copied and
    // destroys app_ itself.
    if (!options_.headless)
        app_->AddStageHandler(FrameStage::Input, [this] { PumpWindowEvents(); });
    // A clock a test set itself is left alone.
    if (options_.headless &&
        dynamic_cast<SystemDeviceClock*>(DeviceClock::Current().get()) != nullptr) {
        auto clock = std::make_shared<FrameDeviceClock>();
        // Remembered so the destructor can tell this clock from one set later by someone else.
        frameClock_ = clock;
        DeviceClock::Set(clock);
        Application* app = app_.get();
        // The handler shares ownership of the clock but holds the Application as a plain pointer,
        // since the Application owns the handler and a shared pointer back would be a cycle.
        app_->AddStageHandler(FrameStage::Input,
                              [clock, app] { clock->SetElapsed(app->UnscaledTime()); });
        // Real-time waits too: a headless run never waits on the wall clock, so it replays alike.
        app_->GetClocks().SetRealTimeSource([app] { return app->UnscaledTime(); });
    }

    // Installers are only collected here, so the caller can still reach the finished host before
    // Start runs them.
    project_ = std::make_unique<ProjectContext>(*app_);
    for (auto& installer : options_.installers) project_->AddInstaller(installer);
}

EngineHost::~EngineHost() {
    // A table still read on a worker uses the registry the reset below clears.
    WorkerPool::Default().WaitIdle();
    // Goes first because it was built on the Application; the scenes follow while the content
    // system is still there for their objects.
    project_.reset();
    app_->Scenes().Shutdown();
    // Cleared only if it is still this host's, so a system made current by other code stays in
    // place.
    if (ContentSystem::Current() == content_.get()) ContentSystem::SetCurrent(nullptr);
    content_.reset();
    app_.reset();
    // Done after the Application is gone, as its Input handler writes to this clock each frame. A
    // different current clock is left alone.
    if (frameClock_ && DeviceClock::Current() == frameClock_) DeviceClock::Set(nullptr);
    ResetGlobals();
}

void EngineHost::Start() {
    project_->Start();
}

int EngineHost::Run(long frames) {
    // An explicit Start beforehand is allowed and is not repeated; later calls carry on with the
    // same project.
    if (!project_->Started()) Start();
    return app_->Run(frames);
}

void EngineHost::RunFrames(int frames) {
    if (!project_->Started()) Start();
    app_->RunFrames(frames);
}

// Runs once per frame in the Input stage, in windowed mode only.
void EngineHost::PumpWindowEvents() {
    PointerInput* input = PointerInput::Current();
    KeyInput* keys = KeyInput::Current();
    SDL_Event e;
    // Empties the whole queue, so a press and its release can both arrive within one frame.
    while (SDL_PollEvent(&e)) {
        // Both inputs see each event, window events included, and pick out what concerns them; the
        // handling below comes on top.
        if (input) input->HandleSdlEvent(e);
        if (keys) keys->HandleSdlEvent(e);
        // Quitting does not stop the loop: the events still queued are delivered first.
        if (e.type == SDL_QUIT) app_->Quit(0);
        if (e.type != SDL_WINDOWEVENT) continue;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                app_->SetFocused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                app_->SetFocused(false);
                break;
            // Minimizing pauses, whereas losing focus above only changes the focus state, so a
            // visible window in the background is not paused from here.
            case SDL_WINDOWEVENT_MINIMIZED:
                app_->SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                app_->SetPaused(false);
                break;
            // SDL sends this for resizes by the user and by code alike, so the separate resized
            // event needs no case. The renderer adapts first, then pointer input gets the new
            // width and height.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (sdl_) sdl_->OnResized();
                if (input) input->SetScreenSize(e.window.data1, e.window.data2);
                break;
            default:
                break;
        }
    }
}

}  // namespace Platform
