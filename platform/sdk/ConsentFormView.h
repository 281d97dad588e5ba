#pragma once
// ConsentFormView: draws the consent stand-in's form in a window while it is up: the screen
// dimmed, a card with the question and two buttons, consent and do not consent. A tap on a
// button answers the form; the form takes every tap while it is up.
#include "platform/engine/Math.h"

namespace Platform {
class IRenderer;
}

namespace Platform::Sdk::Consent {

class ConsentInformation;

struct ConsentFormView {
    static void Draw(const ConsentInformation& consent, IRenderer& renderer);
    static Rect Card(int width, int height);
    static Rect ConsentButton(int width, int height);
    static Rect DeclineButton(int width, int height);
    // A tap at `point`: true when the form took it (answering it when it hit a button).
    static bool Tap(ConsentInformation& consent, Vector2 point, int width, int height);
};

}  // namespace Platform::Sdk::Consent
