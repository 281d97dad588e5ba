/*
 * Gives each blueprint test a known process-wide state and cleans it up afterwards. Tests derive
 * from BlueprintFixture, read sample text with ReadFixture, reach the registry through Reg and
 * check reported problems through ErrorLines.
 */
#pragma once
// Shared test set-up: a fresh global registry holding the foundation's and the pipeline's
// classes and the Level-shaped test tables (LevelTables.h), cleared caches, a console capture.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "LevelTables.h"
#include "framework/Scripts/Quellspan/BlueprintClasses.h"
#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintClassBuilder.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvHelper.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByCol.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByRow.h"
#include "framework/Scripts/Utilities/FoundationClasses.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"

namespace BlueprintTest {

// Binary mode keeps line endings as they are in the file. A file that cannot be opened gives an
// empty string, not an error.
inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(RP_TEST_DATA_DIR) + "/blueprints/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BlueprintFixture : public ::testing::Test {
protected:
    BlueprintFixture() {
        // Clearing must come before the three registrations, which would otherwise be wiped out
        // again.
        Platform::Registry::Instance().Clear();
        QB::Converter::CsvHelper::ResetCaches();
        Tovarin::Scripts::Utilities::RegisterFoundationClasses(Platform::Registry::Instance());
        Quellspan::RegisterBlueprintClasses(Platform::Registry::Instance());
        RegisterLevelTables(Platform::Registry::Instance());
    }
    ~BlueprintFixture() override {
        // The caches and the registry outlive the fixture, so they are emptied here to keep one
        // test's classes and parsed data out of the next.
        QB::Converter::CsvHelper::ResetCaches();
        Platform::Registry::Instance().Clear();
    }
    Platform::Registry& Reg() { return Platform::Registry::Instance(); }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (const auto& line : console_.Lines()) {
            if (line.level == Platform::ConsoleLevel::Error) out.push_back(line.text);
        }
        return out;
    }
    // As a member it exists before the constructor body runs, and so before any class is
    // registered.
    Platform::ConsoleCapture console_;
};

}  // namespace BlueprintTest
