// A plain program around a fuzz entry point, for compilers without libFuzzer (and the short runs
// of CI): it feeds every file of a corpus folder, then a fixed number of deterministic
// pseudo-random inputs: random bytes over the target's alphabet and corpus files with bytes
// replaced, inserted and cut.
//   <target>_fuzz_driver <corpus folder> <count>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#if defined(__SANITIZE_ADDRESS__)
#define RP_FUZZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RP_FUZZ_ASAN 1
#endif
#endif

#ifdef RP_FUZZ_ASAN
// The sanitizer runtime's allocation hooks (its allocator_interface.h, which g++ does not ship).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {
// As libFuzzer's -malloc_limit_mb: one allocation this big comes from a size taken from the
// input unchecked, even where the memory is never touched.
constexpr std::size_t kMallocLimit = std::size_t(2048) << 20;
void OnMalloc(const volatile void*, std::size_t size) {
    if (size > kMallocLimit) {
        std::fprintf(stderr, "fuzz driver: malloc(%zu) above the limit of %zu\n", size,
                     kMallocLimit);
        std::abort();
    }
}
void OnFree(const volatile void*) {}
}  // namespace
#endif

namespace {

struct Random {
    std::uint64_t state;
    std::uint64_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
};

void Feed(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
#ifdef RP_FUZZ_ASAN
    __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
#endif
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <corpus folder> <count>\n", argv[0]);
        return 2;
    }
    std::vector<std::string> corpus;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        corpus.push_back(bytes.str());
        Feed(corpus.back());
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "no corpus files in %s\n", argv[1]);
        return 2;
    }
    const std::string alphabet(Fuzz::Alphabet());
    const long count = std::strtol(argv[2], nullptr, 10);
    Random random{0x9E3779B97F4A7C15ull};
    for (long n = 0; n < count; ++n) {
        std::string input;
        if (n % 3 == 0) {
            const std::size_t length = random.Below(300);
            for (std::size_t i = 0; i < length; ++i) {
                input.push_back(random.Below(4) == 0 ? static_cast<char>(random.Next())
                                                     : alphabet[random.Below(alphabet.size())]);
            }
        } else {
            input = corpus[random.Below(corpus.size())];
            const std::size_t edits = 1 + random.Below(8);
            for (std::size_t e = 0; e < edits && !input.empty(); ++e) {
                const std::size_t at = random.Below(input.size());
                const char c = alphabet[random.Below(alphabet.size())];
                switch (random.Below(3)) {
                    case 0:
                        input[at] = c;
                        break;
                    case 1:
                        input.insert(input.begin() + static_cast<long>(at), c);
                        break;
                    default:
                        input.erase(at, 1 + random.Below(4));
                        break;
                }
            }
        }
        Feed(input);
    }
    std::printf("fed %zu corpus files and %ld generated inputs\n", corpus.size(), count);
    return 0;
}
