/*
 * Builds an index from content keys to locations and answers lookups from it. FromJson fills it in
 * three passes: explicit entries, then files found below the root, then the top-level label lists,
 * which can therefore name keys from both earlier passes. Locations sit in one list in catalog
 * order, and byKey_ refers to them by index, so several keys can share a location and one key can
 * have several. Lookups return copies.
 */
#include "platform/content/ContentCatalog.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/content/ContentRoot.h"
#include "platform/content/ProceduralContent.h"
#include "platform/content/Resources.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"

namespace Platform {
namespace {

// A missing field reads as an empty string and only a wrong type throws. FromJson then refuses an
// empty key or file and ignores an empty guid. The contains check has to come first, because
// indexing a const JSON object with an absent key is undefined.
std::string Text(const nlohmann::ordered_json& v, const char* field, std::string_view origin,
                 size_t index) {
    if (!v.contains(field)) return {};
    if (!v[field].is_string()) {
        throw FormatError(std::string(origin) + ": entry " + std::to_string(index) + " field '" +
                          field + "' must be a string");
    }
    return v[field].get<std::string>();
}

// Rethrows a key error as a FormatError, so a bad catalog fails with one exception type that names
// the entry.
void CheckRelative(std::string_view value, std::string_view origin, size_t index) {
    try {
        ContentRoot::ValidateKey(value);
    } catch (const InvalidKeyError& e) {
        throw FormatError(std::string(origin) + ": entry " + std::to_string(index) + ": " +
                          e.what());
    }
}

}  // namespace

// A key enters keys_ only with its first location. Declared by entries 0 and 1, it appears once in
// keys_ and maps to {0, 1} in byKey_, and Find returns location 0.
void ContentCatalog::AddKey(const std::string& key, size_t locationIndex) {
    auto& list = byKey_[key];
    if (list.empty()) keys_.push_back(key);
    list.push_back(locationIndex);
}

std::shared_ptr<const ContentCatalog> ContentCatalog::Load(const std::filesystem::path& root) {
    auto file = root / "catalog.json";
    std::error_code ec;
    // A root without a catalog file goes through FromJson as an empty object, which leaves just
    // the implicit keys.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    if (std::filesystem::is_regular_file(file, ec)) {
        doc = ParseJsonText(ReadTextFile(file), file.string());
    }
    return FromJson(doc, root, true, file.string());
}

std::shared_ptr<const ContentCatalog> ContentCatalog::FromJson(const nlohmann::ordered_json& doc,
                                                               const std::filesystem::path& root,
                                                               bool scanImplicitKeys,
                                                               std::string_view origin) {
    auto catalog = std::shared_ptr<ContentCatalog>(new ContentCatalog());
    catalog->root_ = std::filesystem::absolute(root);
    if (!doc.is_object()) throw FormatError(std::string(origin) + ": expected an object");

    if (doc.contains("entries")) {
        const auto& entries = doc["entries"];
        if (!entries.is_array())
            throw FormatError(std::string(origin) + ": 'entries' must be a list");
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& e = entries[i];
            if (!e.is_object()) {
                throw FormatError(std::string(origin) + ": entry " + std::to_string(i) +
                                  " must be an object");
            }
            std::string key = Text(e, "key", origin, i);
            std::string fileId = Text(e, "file", origin, i);
            std::string guid = Text(e, "guid", origin, i);
            if (key.empty() || fileId.empty()) {
                throw FormatError(std::string(origin) + ": entry " + std::to_string(i) +
                                  " needs 'key' and 'file'");
            }
            // A generated key is not a path, so the path rules apply only to the others. The guid
            // is not checked at all, being an extra name and not a file.
            if (!ProceduralContent::IsGeneratedKey(key)) CheckRelative(key, origin, i);
            if (!ProceduralContent::IsGeneratedKey(fileId)) CheckRelative(fileId, origin, i);
            auto location = std::make_unique<ContentLocation>();
            location->primaryKey = key;
            location->internalId = fileId;
            if (e.contains("labels")) {
                if (!e["labels"].is_array()) {
                    throw FormatError(std::string(origin) + ": entry " + std::to_string(i) +
                                      " field 'labels' must be a list");
                }
                for (const auto& l : e["labels"]) {
                    if (!l.is_string()) {
                        throw FormatError(std::string(origin) + ": entry " + std::to_string(i) +
                                          " has a label that is not a string");
                    }
                    location->labels.push_back(l.get<std::string>());
                    // Records the label under the primary key only; the guid of the same entry is
                    // not listed by KeysForLabel.
                    catalog->labelKeys_.emplace_back(l.get<std::string>(), key);
                }
            }
            catalog->locations_.push_back(std::move(location));
            catalog->AddKey(key, catalog->locations_.size() - 1);
            if (!guid.empty()) catalog->AddKey(guid, catalog->locations_.size() - 1);
        }
    }

    if (scanImplicitKeys) {
        // Copied before the scan so that only catalog entries hide files. Files do not hide each
        // other: "Art/hero.json" and "Art/hero.png" both become locations of "Art/hero", the .json
        // first because of the sort.
        const std::set<std::string, std::less<>> explicitKeys(catalog->keys_.begin(),
                                                              catalog->keys_.end());
        std::error_code ec;
        std::vector<std::string> files;
        std::filesystem::recursive_directory_iterator it(catalog->root_, ec), end;
        // A root that cannot be opened, or a failed step, ends the scan without an exception and
        // keeps the files found so far.
        for (; !ec && it != end; it.increment(ec)) {
            const auto name = it->path().filename().string();
            if (!name.empty() && name.front() == '.') {
                // Must happen before the loop's increment, which would otherwise descend into the
                // hidden folder.
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file()) continue;
            auto rel = it->path().lexically_relative(catalog->root_).generic_string();
            // Compares the whole relative path, so a catalog.json in a subfolder is still ordinary
            // content.
            if (rel == "catalog.json") continue;
            files.push_back(std::move(rel));
        }
        // Directory iteration has no specified order; sorting makes the order of keys and
        // locations repeatable.
        std::sort(files.begin(), files.end());
        for (const auto& rel : files) {
            // Each file gets a location of its own, even when an entry already points at it. The
            // labels of that entry stay on the entry's location and do not carry over to this one.
            auto location = std::make_unique<ContentLocation>();
            auto stem = std::filesystem::path(rel).replace_extension().generic_string();
            location->primaryKey = stem;
            location->internalId = rel;
            catalog->locations_.push_back(std::move(location));
            const size_t index = catalog->locations_.size() - 1;
            // An explicit entry under the same key hides the implicit file.
            if (!explicitKeys.contains(stem)) catalog->AddKey(stem, index);
            // A file without an extension has rel equal to stem; the check keeps its index from
            // being added twice under one key.
            if (rel != stem && !explicitKeys.contains(rel)) catalog->AddKey(rel, index);
        }
    }

    if (doc.contains("labels")) {
        const auto& labels = doc["labels"];
        if (!labels.is_object())
            throw FormatError(std::string(origin) + ": 'labels' must be an object");
        for (const auto& [label, keys] : labels.items()) {
            if (!keys.is_array()) {
                throw FormatError(std::string(origin) + ": label '" + label + "' must list keys");
            }
            for (const auto& k : keys) {
                if (!k.is_string()) {
                    throw FormatError(std::string(origin) + ": label '" + label +
                                      "' lists a key that is not a string");
                }
                auto key = k.get<std::string>();
                auto found = catalog->byKey_.find(key);
                if (found == catalog->byKey_.end()) {
                    // An unknown key only warns and is skipped, while a malformed list throws and
                    // discards the whole catalog.
                    Console::Warning(std::string(origin) + ": label '" + label +
                                     "' names the unknown key '" + key + "'");
                    continue;
                }
                for (size_t index : found->second) {
                    auto& ls = catalog->locations_[index]->labels;
                    // Every location of the key gets the label, but once each, since its entry or
                    // an earlier list may have given it already.
                    if (std::find(ls.begin(), ls.end(), label) == ls.end()) ls.push_back(label);
                }
                catalog->labelKeys_.emplace_back(label, key);
            }
        }
    }
    return catalog;
}

// Catalog keys come first, so an entry can redirect a generated key. Only a key that matches
// nothing is validated: a malformed one throws, a well-formed one gives an empty list. Contains
// and Find go through here and throw in the same way.
std::vector<ContentLocation> ContentCatalog::Locate(std::string_view key) const {
    std::vector<ContentLocation> out;
    if (auto found = byKey_.find(key); found != byKey_.end()) {
        for (size_t index : found->second) out.push_back(*locations_[index]);
    } else if (ProceduralContent::IsGeneratedKey(key)) {
        // Generated content needs no entry; the key is its own location.
        out.push_back(ContentLocation{std::string(key), std::string(key), {}});
    } else {
        ContentRoot::ValidateKey(key);
    }
    return out;
}

std::optional<ContentLocation> ContentCatalog::Find(std::string_view key) const {
    auto all = Locate(key);
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

// Walks the locations and not the keys, so one reachable by both key and guid is returned once.
std::vector<ContentLocation> ContentCatalog::LocationsForLabel(std::string_view label) const {
    std::vector<ContentLocation> out;
    for (const auto& location : locations_) {
        const auto& ls = location->labels;
        if (std::find(ls.begin(), ls.end(), label) != ls.end()) out.push_back(*location);
    }
    return out;
}

// Pairs from entries come before pairs from the label lists, and a key that got the label both
// ways is kept at its first position.
std::vector<std::string> ContentCatalog::KeysForLabel(std::string_view label) const {
    std::vector<std::string> out;
    for (const auto& [l, key] : labelKeys_) {
        if (l == label && std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
    }
    return out;
}

std::filesystem::path ContentCatalog::FileOf(const ContentLocation& location) const {
    if (ProceduralContent::IsGeneratedKey(location.internalId)) return {};
    return ContentRoot::Resolve(location.internalId, root_);
}

}  // namespace Platform
