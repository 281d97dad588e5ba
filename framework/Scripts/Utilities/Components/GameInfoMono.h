#pragma once
// GameInfoMono: shows the build's version text. When its object starts it takes the UI text
// label on its own object (none: nothing is written), sets it to GameVersion::FullInfo() and
// then deactivates its own object.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"

namespace Tovarin::Scripts::Utilities {

class GameInfoMono : public Platform::Component {
public:
    Platform::Handle<Platform::Text> gameInfoText;

protected:
    void Start() override;
};

}  // namespace Tovarin::Scripts::Utilities
