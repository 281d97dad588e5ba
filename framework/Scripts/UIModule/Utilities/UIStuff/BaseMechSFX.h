#pragma once
// BaseMechSFX: a component that plays the sound `sfxName` (a content key) through the audio
// service's instance: a one-shot at volume 1 (PlaySound(name, false, 1, 1, false)). Without a
// key it writes "<object> missing sfx" at error level and plays nothing; without an audio
// service it plays nothing. `obj` is an editor convenience: ConvertClipToString() turns the
// picked object into its name as the key. MechButton and MechPointerEvent derive from it.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Registry;
}

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

class BaseMechSFX : public Platform::Component {
public:
    void OnPlaySfx();
    void ConvertClipToString();

    std::string sfxName;
    Platform::Handle<Platform::GameObject> obj;
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
