#pragma once
// TextMesh: a text label in the world, drawn centred on its object's position. characterSize is
// the height of a line in world units (times the object's y scale); the colour has alpha.
// One font face and no markup. Main thread only.
#include <string>

#include "platform/render/Renderer.h"

namespace Platform {

class TextMesh : public Renderer {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    void Render(const RenderContext& context) override;

    // Fields (registered under these names).
    std::string text;
    float characterSize = 0.5f;
    Color color = Color::White();
};

}  // namespace Platform
