#pragma once
// Shared test fixture: a headless Application per test and a component that records its
// callbacks into a log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace EngineTest {

using Log = std::vector<std::string>;

class Recorder : public Platform::Component {
public:
    explicit Recorder(Log* log, std::string id = "") : log_(log), id_(std::move(id)) {}
    std::string Id() const { return id_.empty() ? Name() : id_; }

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void Update() override { Write("Update"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* what) { log_->push_back(Id() + "." + what); }
    Log* log_;
    std::string id_;
};

class EngineTestBase : public ::testing::Test {
protected:
    Log log;  // declared first: components write to it while the application shuts down
    std::unique_ptr<Platform::Application> app = std::make_unique<Platform::Application>();

    // Log entries containing the fragment, in order.
    std::vector<std::string> Only(const std::string& fragment) const {
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.find(fragment) != std::string::npos) out.push_back(l);
        return out;
    }
};

}  // namespace EngineTest
