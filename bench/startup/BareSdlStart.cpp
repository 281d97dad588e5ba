// The floor of the program's headless start (bench/startup.sh): SDL with video and audio open,
// and every content file read once.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Opens SDL video and audio, a hidden window and an audio device, then reads each regular file
// under the given folder into memory and prints the byte total. It exits with 2 on a wrong
// argument count and 1 when SDL_Init fails.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare-sdl-start <content folder>\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "bare-sdl-start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          540, 960, SDL_WINDOW_HIDDEN);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    // SDL opens devices paused, so nothing plays; with no obtained spec requested, SDL converts if
    // the hardware format differs.
    SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);

    std::size_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes += text.size();
    }
    std::printf("read %zu bytes of content\n", bytes);

    // A failed open gives 0 or null and does not end the run, so both handles are tested.
    if (audio != 0) SDL_CloseAudioDevice(audio);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
