/*
 * Looks up a release's tag over HTTP, downloads a zip and unpacks it under the persistent data
 * folder, and reads package versions from a dependencies XML file. The two network coroutines
 * check the address first, build their requests through one helper, and log the failures they
 * detect instead of passing them on. The XML side is synchronous and works in two steps: a small
 * reader flattens the document into paths with attributes, then the caller picks out the paths it
 * knows. Malformed XML is reported by throwing FormatError.
 */
#include "services/ServiceImplementation/Editor/PackageHelper.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/Json.h"
#include "platform/net/Files.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ZipArchive.h"

namespace ServiceImplementation::Editor {

namespace {

// Shared by both network calls. GitHub's API, whose release format is read below, refuses requests
// without a User-Agent. The callers check just the address they pass in, so redirects are governed
// by the flag set here.
Platform::HttpRequest Request(std::string url) {
    Platform::HttpRequest request(std::move(url));
    request.Headers.emplace_back("User-Agent", "request");
    request.SecureRedirectsOnly = true;
    request.TimeoutSeconds = 60;
    return request;
}

// Accepts a single path component. Both slash kinds are refused whatever the platform, and so is
// an embedded NUL, at which C file calls would cut the name short.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

// An XML element reduced to what the dependencies file needs: its path and its attributes.
struct XmlElement {
    // Names from the root down to the element itself, each preceded by a slash, such as
    // /dependencies/iosPods/iosPod.
    std::string path;
    std::vector<std::pair<std::string, std::string>> attributes;
};

// Knows the five named XML entities; numeric ones such as &#65; throw like any unknown name.
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        auto end = text.find(';', i);
        if (end == std::string::npos) throw Platform::FormatError("Bad entity in XML attribute");
        std::string entity = text.substr(i + 1, end - i - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else
            throw Platform::FormatError("Unknown XML entity &" + entity + ";");
        // Leaves i on the semicolon, and the loop's increment steps past it. In "a&lt;b" i goes
        // from 1 to 4, so the next character read is b.
        i = end;
    }
    return out;
}

// Returns elements in the order of their start tags and ignores the text between them. The stack
// holds the names of the open elements, which gives each path and checks the nesting. Input
// without any tag gives an empty list.
std::vector<XmlElement> ReadElements(const std::string& xml) {
    std::vector<XmlElement> elements;
    std::vector<std::string> stack;
    std::size_t i = 0;
    // Throws on every call, so the code after a failed search never uses npos as a position.
    auto fail = [](const std::string& why) {
        throw Platform::FormatError("Malformed XML: " + why);
    };
    while ((i = xml.find('<', i)) != std::string::npos) {
        // Tested before the general "<!" case, which would match too and end the comment at the
        // first '>' inside it.
        if (xml.compare(i, 4, "<!--") == 0) {
            auto end = xml.find("-->", i + 4);
            if (end == std::string::npos) fail("unclosed comment");
            i = end + 3;
            continue;
        }
        if (xml.compare(i, 2, "<?") == 0 || xml.compare(i, 2, "<!") == 0) {
            auto end = xml.find('>', i);
            if (end == std::string::npos) fail("unclosed declaration");
            i = end + 1;
            continue;
        }
        // The tag runs to the first '>', so an attribute value has to write that character as
        // &gt;.
        auto end = xml.find('>', i);
        if (end == std::string::npos) fail("unclosed tag");
        std::string tag = xml.substr(i + 1, end - i - 1);
        i = end + 1;
        if (!tag.empty() && tag[0] == '/') {
            std::string name = tag.substr(1);
            while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
                name.pop_back();
            if (stack.empty() || stack.back() != name) fail("mismatched </" + name + ">");
            stack.pop_back();
            continue;
        }
        bool selfClosing = !tag.empty() && tag.back() == '/';
        // The slash is removed before the attributes are read, or it would be taken for the start
        // of another one. Such an element is listed but not pushed, since no closing tag follows.
        if (selfClosing) tag.pop_back();
        std::size_t p = 0;
        while (p < tag.size() && !std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        std::string name = tag.substr(0, p);
        if (name.empty()) fail("empty tag");
        XmlElement element;
        // The stack still holds just the ancestors here; the element's own name is added to the
        // path separately.
        for (const auto& parent : stack) element.path += "/" + parent;
        element.path += "/" + name;
        while (p < tag.size()) {
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p >= tag.size()) break;
            auto eq = tag.find('=', p);
            if (eq == std::string::npos) fail("attribute without value in <" + name + ">");
            std::string key = tag.substr(p, eq - p);
            while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back())))
                key.pop_back();
            p = eq + 1;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) fail("unquoted attribute");
            char quote = tag[p];
            // Looks for the same quote character that opened the value, so the other kind may
            // appear inside it.
            auto close = tag.find(quote, p + 1);
            if (close == std::string::npos) fail("unclosed attribute value");
            element.attributes.emplace_back(key, Unescape(tag.substr(p + 1, close - p - 1)));
            p = close + 1;
        }
        elements.push_back(std::move(element));
        if (!selfClosing) stack.push_back(name);
    }
    // Anything still open at the end of the text is an error, reported for the innermost element.
    if (!stack.empty()) fail("unclosed <" + stack.back() + ">");
    return elements;
}

// The first match wins. An absent attribute gives nullopt, which callers can tell from an empty
// value.
std::optional<std::string> Attribute(const XmlElement& element, const std::string& name) {
    for (const auto& [key, value] : element.attributes)
        if (key == name) return value;
    return std::nullopt;
}

}  // namespace

// The parameter is taken by value so that the coroutine frame owns it across the await; a
// reference could outlive its string. An empty result stands for failure, with the reason in the
// console.
Platform::Task<std::string> PackageHelper::FetchLatestVersion(std::string apiEndpoint) {
    if (!Platform::HttpClient::IsHttpsOrLoopback(apiEndpoint)) {
        Platform::Console::Error("Failed to fetch version: only https addresses are followed (" +
                                 Platform::HttpClient::RedactedAddress(apiEndpoint) + ")");
        co_return std::string();
    }
    auto client = std::make_shared<Platform::HttpClient>();
    auto task = client->GetAsync(Request(apiEndpoint));
    Platform::HttpResult result = co_await task;
    if (!result.Succeeded()) {
        Platform::Console::Error("Failed to fetch version: " + result.Message);
        co_return std::string();
    }
    // Exceptions are turned off for this parse, so malformed text gives a value that is not an
    // object and ends in the same error branch as a missing tag_name.
    Platform::Json json = Platform::Json::parse(result.Text(), nullptr, false);
    auto tag = json.is_object() ? json.find("tag_name") : json.end();
    if (!json.is_object() || tag == json.end() || !tag->is_string()) {
        Platform::Console::Error("Failed to fetch version: the answer has no tag_name");
        co_return std::string();
    }
    GitHubRelease release{tag->get<std::string>()};
    co_return release.tag_name;
}

Platform::Task<> PackageHelper::DownloadThenUnZip(std::string downloadUrl, std::string fileName,
                                                  std::string unzipPath) {
    if (!Platform::HttpClient::IsHttpsOrLoopback(downloadUrl)) {
        Platform::Console::Error(
            " Failed to download zip file: only https addresses are followed (" +
            Platform::HttpClient::RedactedAddress(downloadUrl) + ")");
        co_return;
    }
    // An empty unzipPath is allowed and means the data folder itself. The check comes before
    // fileName and unzipPath are used to build any path.
    if (!IsPlainFileName(fileName) ||
        (!unzipPath.empty() && !Platform::ZipArchive::IsSafeEntryName(unzipPath))) {
        Platform::Console::Error(" Failed to download zip file: refused file name \"" + fileName +
                                 "\" or target \"" + unzipPath + "\"");
        co_return;
    }
    std::filesystem::path zipFile = std::filesystem::temp_directory_path() / (fileName + ".zip");
    // Deletes the downloaded zip on every way out from here: a failed download, a failed
    // extraction or success. The error_code overload is used because a destructor must not throw,
    // and a file that was never created is no error.
    struct RemoveAfter {
        std::filesystem::path file;
        ~RemoveAfter() {
            std::error_code ec;
            std::filesystem::remove(file, ec);
        }
    } removeAfter{zipFile};
    auto client = std::make_shared<Platform::HttpClient>();
    auto task = client->DownloadAsync(Request(downloadUrl), zipFile);
    Platform::HttpResult result = co_await task;
    if (!result.Succeeded()) {
        Platform::Console::Error(" Failed to download zip file: " + result.Message);
        co_return;
    }
    // Extraction reports problems by exception, unlike the download with its result object, so
    // they are caught and logged here and do not reach the awaiting caller.
    try {
        std::filesystem::path target = Platform::Files::PersistentDataPath();
        if (!unzipPath.empty()) target /= unzipPath;
        Platform::ZipArchive::Open(zipFile).ExtractTo(target);
    } catch (const std::exception& e) {
        Platform::Console::Error(std::string(" Failed to unzip file: ") + e.what());
    }
}

std::pair<std::string, std::string> PackageHelper::ParseXmlFileGetPackageVersion(
    const std::string& path) {
    // A missing file gives two empty strings, while a malformed one throws.
    if (!Platform::Files::Exists(path)) return {};
    std::vector<XmlElement> elements = ReadElements(Platform::Files::ReadAllText(path));
    std::vector<std::pair<std::string, std::string>> android, ios;
    std::map<std::string, std::string> androidKeys, iosKeys;
    // The map exists to detect repeated keys. The list keeps document order, which the sorted map
    // would lose and the result depends on.
    auto record = [](auto& list, auto& keys, const std::string& key, const std::string& value) {
        if (!keys.emplace(key, value).second)
            throw Platform::FormatError("Duplicate dependency \"" + key + "\"");
        list.emplace_back(key, value);
    };
    for (const XmlElement& element : elements) {
        // An element with no attributes is skipped, but an androidPackage that has some and lacks
        // spec goes on with "" and throws below.
        if (element.attributes.empty()) continue;
        if (element.path == "/dependencies/androidPackages/androidPackage") {
            std::string spec = Attribute(element, "spec").value_or("");
            auto first = spec.find(':');
            auto second = first == std::string::npos ? first : spec.find(':', first + 1);
            if (second == std::string::npos)
                throw Platform::FormatError("Android package spec \"" + spec + "\" has no version");
            auto third = spec.find(':', second + 1);
            // The key is the second part and the version the third; a fourth is ignored. For
            // "a.b:core:1.2:x" the colons are at 3, 8 and 12, giving "core" and "1.2". The first
            // part is not in the key, so two groups with the same second part count as duplicates.
            record(android, androidKeys, spec.substr(first + 1, second - first - 1),
                   spec.substr(second + 1, third == std::string::npos ? std::string::npos
                                                                      : third - second - 1));
        } else if (element.path == "/dependencies/iosPods/iosPod") {
            // A pod without a version is recorded with an empty one. Pods without a name share the
            // key "", so a second one throws.
            record(ios, iosKeys, Attribute(element, "name").value_or(""),
                   Attribute(element, "version").value_or(""));
        }
    }
    // Android first, then iOS, each the version of the first entry in the document. Later entries
    // still matter, as a bad or duplicate one throws before this point.
    return {android.empty() ? std::string() : android.front().second,
            ios.empty() ? std::string() : ios.front().second};
}

Platform::Task<> PackageHelper::DownloadThenImportPackage(const std::string&, const std::string&) {
    co_return;
}

}  // namespace ServiceImplementation::Editor
