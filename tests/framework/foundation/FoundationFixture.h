#pragma once
// Shared test set-up: a fresh global registry holding the foundation's classes, an in-memory
// key/value store made current, and a capture of the engine console.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/Utilities/FoundationClasses.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/engine/EngineClasses.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"

namespace FoundationTest {

class FoundationFixture : public ::testing::Test {
protected:
    FoundationFixture()
        : memory_(std::make_shared<Platform::MemoryKeyValueStore>()), scopedStore_(memory_) {
        Platform::Registry::Instance().Clear();
        Platform::RegisterEngineClasses(Platform::Registry::Instance());
        Tovarin::Scripts::Utilities::RegisterFoundationClasses(Platform::Registry::Instance());
    }
    ~FoundationFixture() override { Platform::Registry::Instance().Clear(); }

    Platform::Registry& Reg() { return Platform::Registry::Instance(); }
    Platform::MemoryKeyValueStore& Store() { return *memory_; }

    // Console lines as "<level>:<text>" (L, W, E, X), for whole-sequence comparisons.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& line : console_.Lines()) {
            const char* tag = "L";
            if (line.level == Platform::ConsoleLevel::Warning) tag = "W";
            if (line.level == Platform::ConsoleLevel::Error) tag = "E";
            if (line.level == Platform::ConsoleLevel::Exception) tag = "X";
            out.push_back(std::string(tag) + ":" + line.text);
        }
        return out;
    }
    void ClearLines() { console_.Clear(); }

    std::shared_ptr<Platform::MemoryKeyValueStore> memory_;
    Platform::ScopedKeyValueStore scopedStore_;
    Platform::ConsoleCapture console_;
};

inline std::string Green(const std::string& text) {
    return "L:<color=#00FF00>" + text + "</color>";
}

}  // namespace FoundationTest
