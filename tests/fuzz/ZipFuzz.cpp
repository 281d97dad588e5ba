// Fuzz entry point of the zip reader and its safe extraction. Bytes that start like a zip
// ("PK") are the archive itself; any other bytes describe one: entries separated by NUL bytes,
// each "name" or "name\ncontent", written into a real archive with libzip, so entry names of
// every shape reach the extraction. The archive is opened, every entry read, and extracted
// into a fresh folder. Then: nothing is ever written outside that folder, and a refused
// extraction wrote nothing at all. Errors of the documented kinds are expected; anything else
// (a crash, a sanitizer report, another exception type, a broken check) is a fault.
#include <unistd.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/net/Files.h"
#include "platform/net/ZipArchive.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

namespace fs = std::filesystem;

struct Sandbox {
    fs::path root;     // holds only the archive and the extraction folder
    fs::path archive;  // root/in.zip
    fs::path out;      // root/out
};

const Sandbox& Box() {
    static const Sandbox box = [] {
        Fuzz::QuietConsole("the zip reader");
        // tmpfs where there is one: extraction syncs every file it writes.
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        static const fs::path mine = base / ("rp-zip-fuzz-" + std::to_string(::getpid()));
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(mine, ec);
        });
        Sandbox b;
        b.root = mine / "box";
        fs::create_directories(b.root);
        b.archive = b.root / "in.zip";
        b.out = b.root / "out";
        return b;
    }();
    return box;
}

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "zip check failed: %s\n", what.c_str());
    std::abort();
}

// Writes the described entries as an archive; false when libzip refuses the description.
bool WriteDescribed(std::string_view text, const fs::path& file) {
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) return false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view entry = text.substr(start, end - start);
        start = end + 1;
        const std::size_t newline = entry.find('\n');
        const std::string name(entry.substr(0, newline));
        const std::string_view content =
            newline == std::string_view::npos ? std::string_view() : entry.substr(newline + 1);
        if (name.empty()) continue;
        if (name.back() == '/') {
            zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_RAW);
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (source == nullptr) continue;
        if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
        }
    }
    // The buffers are read on close, while `text` is still alive.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

// Every file under the sandbox other than the archive, relative to it.
std::vector<fs::path> Written(const Sandbox& box) {
    std::vector<fs::path> found;
    for (const auto& item : fs::recursive_directory_iterator(box.root)) {
        if (item.path() != box.archive) found.push_back(item.path().lexically_relative(box.root));
    }
    return found;
}

}  // namespace

std::string_view Fuzz::Alphabet() {
    static constexpr char kBytes[] = "PK\x03\x04\x01\x02\x05\x06\0\0\xff/\\..a.b:C\n~ ";
    return std::string_view(kBytes, sizeof kBytes - 1);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Sandbox& box = Box();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    fs::remove_all(box.out, ec);
    fs::remove(box.archive, ec);
    if (bytes.starts_with("PK")) {
        Platform::Files::WriteAllBytes(box.archive, bytes);
    } else if (!WriteDescribed(bytes, box.archive)) {
        return 0;
    }
    std::optional<Platform::ZipArchive> archive;
    try {
        archive.emplace(Platform::ZipArchive::Open(box.archive));
    } catch (const Platform::Error& e) {
        Fuzz::Expected(e);
        return 0;
    }
    for (const auto& entry : archive->Entries()) {
        try {
            archive->ReadText(entry);
        } catch (const Platform::Error& e) {
            Fuzz::Expected(e);
        }
        const auto found = archive->Find(entry.FullName);
        if (!found || found->FullName != entry.FullName) Broken("Find misses " + entry.FullName);
    }
    try {
        archive->ExtractTo(box.out);
    } catch (const Platform::IoError& e) {
        // Refused (an unsafe name) or a name the file system cannot hold.
        Fuzz::Expected(e);
    } catch (const Platform::FormatError& e) {
        // A damaged entry stops the extraction part way.
        Fuzz::Expected(e);
    }
    for (const auto& path : Written(box)) {
        const auto first = *path.begin();
        if (first != "out") Broken("extraction wrote outside its folder: " + path.string());
    }
    bool unsafe = false;
    for (const auto& entry : archive->Entries()) {
        unsafe = unsafe || !Platform::ZipArchive::IsSafeEntryName(entry.FullName);
    }
    if (unsafe && fs::exists(box.out) && !fs::is_empty(box.out)) {
        Broken("an extraction refused for an unsafe name wrote files");
    }
    return 0;
}
