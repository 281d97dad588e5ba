/*
 * Draws the consent form and turns a tap on one of its buttons into an answer on
 * ConsentInformation, which alone holds whether the form is up. Both buttons are placed from Card,
 * and Draw and Tap use the same rectangles, so Tap must be given the screen size that Draw takes
 * from the renderer.
 */
#include "platform/sdk/ConsentFormView.h"

#include <algorithm>
#include <string>

#include "platform/render/IRenderer.h"
#include "platform/sdk/ConsentInformation.h"

namespace Platform::Sdk::Consent {

namespace {

constexpr Color kShade{0.04f, 0.05f, 0.09f, 0.72f};
constexpr Color kCard{0.97f, 0.97f, 0.99f, 1};
constexpr Color kAccent{0.16f, 0.44f, 0.96f, 1};
constexpr Color kInk{0.12f, 0.13f, 0.18f, 1};
constexpr Color kMuted{0.45f, 0.47f, 0.55f, 1};

void Text(IRenderer& r, const std::string& text, float x, float y, float size, Color color) {
    r.DrawText(text, {x, y}, TextStyle{size, color, TextAlign::Center});
}

}  // namespace

// Half the screen's height but at most 420, centred: a screen 1280 high gives a card from y 430 to
// 850, and one 800 high gives 200 to 600.
Rect ConsentFormView::Card(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float cardHeight = std::min(h * 0.5f, 420.0f);
    return Rect(28, (h - cardHeight) * 0.5f, w - 56, cardHeight);
}

// Measured up from the card's bottom edge, as is the decline button. With the bottom at 850 this
// one spans y 706 to 762 and the other 774 to 826, leaving a gap of 12 so that no tap can hit
// both.
Rect ConsentFormView::ConsentButton(int width, int height) {
    const Rect card = Card(width, height);
    return Rect(card.x + 28, card.YMax() - 144, card.width - 56, 56);
}

Rect ConsentFormView::DeclineButton(int width, int height) {
    const Rect card = Card(width, height);
    return Rect(card.x + 28, card.YMax() - 76, card.width - 56, 52);
}

void ConsentFormView::Draw(const ConsentInformation& consent, IRenderer& r) {
    if (!consent.IsFormShowing()) return;
    const int width = r.Width();
    const int height = r.Height();
    // Painted first, since what follows must lie on top of it.
    r.FillRect(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), kShade);
    const Rect card = Card(width, height);
    r.FillRect(card, kCard);
    r.FillRect(Rect(card.x, card.y, card.width, 8), kAccent);
    const float x = card.Center().x;
    Text(r, "Your privacy", x, card.y + 36, 30, kInk);
    Text(r, "We and our ad partners use data", x, card.y + 92, 18, kMuted);
    Text(r, "to show ads that suit you.", x, card.y + 116, 18, kMuted);
    Text(r, "You can change your choice later.", x, card.y + 148, 18, kMuted);
    const Rect yes = ConsentButton(width, height);
    r.FillRect(yes, kAccent);
    Text(r, "Consent", yes.Center().x, yes.y + 16, 22, Color::White());
    const Rect no = DeclineButton(width, height);
    r.DrawRect(no, kAccent, 2);
    Text(r, "Do not consent", no.Center().x, no.y + 14, 20, kAccent);
}

// False means no form is up and the tap was not used. A tap beside the buttons is taken but gives
// no answer, so the form cannot be dismissed by tapping around it.
bool ConsentFormView::Tap(ConsentInformation& consent, Vector2 point, int width, int height) {
    if (!consent.IsFormShowing()) return false;
    if (ConsentButton(width, height).Contains(point))
        consent.Answer(true);
    else if (DeclineButton(width, height).Contains(point))
        consent.Answer(false);
    return true;
}

}  // namespace Platform::Sdk::Consent
