// The program's cold start to the home screen taking taps, headless (the frames run on the
// virtual 60 Hz clock, so the loading screen's app-open wait passes without waiting), as
// bench/startup.sh times it against the bare SDL program. Exits 0 once the home screen is
// interactive, 1 when it is not within the frame limit.
#include <cstdio>
#include <exception>
#include <string>

#include "app/GameHost.h"
#include "app/ProgramSetup.h"

int main(int argc, char** argv) {
    std::string dataDir = argc > 1 ? argv[1] : "";
    constexpr int kFrameLimit = 3000;
    try {
        GameHostOptions options;
        options.headless = true;
        options.draw = false;  // as the headless program runs
        options.dataDir = dataDir;
        GameHost host(options);
        RagdollPuzzle::InstallProgram(host);
        RagdollPuzzle::StartProgram(host);
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            if (RagdollPuzzle::IsMainSceneInteractive(host)) {
                std::printf("home screen interactive after %d frames (%.3f s virtual)\n", frame,
                            host.App().UnscaledTime());
                return 0;
            }
            host.RunFrames(1);
        }
        std::fprintf(stderr, "start-to-home: no interactive home screen after %d frames\n",
                     kFrameLimit);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "start-to-home: %s\n", e.what());
    }
    return 1;
}
