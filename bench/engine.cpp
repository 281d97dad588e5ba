// Frame cost of the scene model: one frame of 2,000 updating components, and a copy of a
// 200-object tree.
#include <benchmark/benchmark.h>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace {

using namespace Platform;

class Mover : public Component {
public:
    float speed = 1.0f;

protected:
    void Update() override {
        Transform* t = GetTransform();
        Vector3 p = t->LocalPosition();
        p.x += speed * 0.016f;
        t->SetLocalPosition(p);
    }
};

void BM_FrameOf2000Components(benchmark::State& state) {
    Application app;
    // 200 parents with 10 children each: 2,000 components in a realistic two-level tree.
    for (int i = 0; i < 200; ++i) {
        GameObject* parent = GameObject::Create("p");
        for (int j = 0; j < 10; ++j)
            GameObject::Create("c", parent->GetTransform())->AddComponent<Mover>();
    }
    app.RunFrame();  // Starts
    for (auto _ : state) app.RunFrame();
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameOf2000Components);

void BM_Instantiate200ObjectTree(benchmark::State& state) {
    Application app;
    GameObject* root = GameObject::Create("root", app.Scenes().TemplateScene());
    int made = 1;
    // Four levels, fan-out as needed to reach 200 objects, each with a component.
    std::vector<GameObject*> level{root};
    while (made < 200) {
        std::vector<GameObject*> next;
        for (GameObject* g : level)
            for (int k = 0; k < 5 && made < 200; ++k, ++made) {
                GameObject* c = GameObject::Create("n", g->GetTransform());
                c->AddComponent<Mover>();
                next.push_back(c);
            }
        level = std::move(next);
    }
    for (auto _ : state) {
        GameObject* copy = Object::Instantiate(root);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        Object::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Instantiate200ObjectTree);

}  // namespace
