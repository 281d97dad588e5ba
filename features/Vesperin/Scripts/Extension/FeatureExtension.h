#pragma once
// FeatureExtension: the feature layer's static helpers.
//
// Logging: LogMessage(obj, message[, colour]) writes through the ILogService of the current
// scene's container (Log at LOG level, or LogWithColor); `obj` is not used. A null text logs the
// empty text. Without a scene container the line goes to the engine console, so it is not lost.
//
// Item presenters: GetOrCreateMvpItem takes the first free presenter (IsFree()) of
// `cachedPresenters`, else lets the container make a new one and appends it (with no list the new
// presenter is stored nowhere); then SetView(view), preBindData, BindData() or BindData(model),
// postBindData; it returns the presenter. Callers free a presenter for reuse with Dispose().
//
// Random picks: RandomPointInBounds and Random2DPointInBounds are uniform per axis between the
// box's min and max (z kept at the box centre in the 2D form). RandomGachaWithWeight picks an
// element with probability weight / sum: r is drawn in [0, 1) and the weights are walked in
// order, subtracting; the default element is the answer when rounding leaves r unspent, and
// when every weight is 0. Missing, empty or unequal lists fail with ArgumentMissingError
// "Invalid input" (the only helper that reports bad input). GachaItemWithTimer ticks at once and
// then every `cycle` seconds of scaled game time: each tick shows a random item through
// `everyCycle`; while the cooldown is above 0 it is reduced by `cycle`, else `onComplete` gets
// items[finalItemIndex] (a random item for -1) and the timer ends. It returns the timer's
// subscription (disposing it ends the timer early); the `randomTimerDispose` argument is only
// replaced inside the call.
//
// Geometry: GetUIPositionFromWorldPosition, GetRealRotationFromInSpector and
// AutoSizeCameraOrthographicSize compute what their comments say. Screen points follow the
// pointer's convention (pixels, origin top left, y down); a null camera means the screen-space
// overlay canvas (screen pixels over the canvas scale). Main thread only.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Scripts/UIModule/Utilities/ExtensionMethod.h"
#include "platform/async/Async.h"
#include "platform/core/Errors.h"
#include "platform/core/OrderedMap.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Math.h"
#include "platform/reactive/Disposable.h"

namespace Platform {
class Camera;
class RectTransform;
class Transform;
}  // namespace Platform

namespace Vesperin::Scripts::Extension {

using Bounds = Tovarin::Scripts::UIModule::Utilities::Bounds;

class FeatureExtension {
public:
    // --- logging -----------------------------------------------------------------------------
    template <class O>
    static void LogMessage(const O&, std::string_view message) {
        Log(message);
    }
    template <class O>
    static void LogMessage(const O&, const char* message) {
        Log(message ? std::string_view(message) : std::string_view());
    }
    template <class O>
    static void LogMessage(const O&, std::string_view message, Platform::Color color) {
        LogColor(message, color);
    }
    template <class O>
    static void LogMessage(const O&, const char* message, Platform::Color color) {
        LogColor(message ? std::string_view(message) : std::string_view(), color);
    }

    // --- text and state ----------------------------------------------------------------------
    static bool IsNullOrEmpty(const char* value) { return !value || !*value; }
    static bool IsNullOrEmpty(std::string_view value) { return value.empty(); }
    static bool IsNullOrEmpty(const std::string* value) { return !value || value->empty(); }
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; white when it does not parse.
    static Platform::Color TryGetColorFromString(std::string_view colorString);
    template <class O>
    static bool HasInternetConnection(const O&) {
        return HasInternetConnection();
    }
    static bool HasInternetConnection();

    // --- random points -----------------------------------------------------------------------
    static Platform::Vector3 RandomPointInBounds(const Bounds& box);
    static Platform::Vector3 Random2DPointInBounds(const Bounds& box);
    // A uniform point of the rectangle (through its world corners 0 and 2 on the screen of
    // uiCamera), in the rectangle's local coordinates.
    static Platform::Vector2 GetRandomPointInRectTransform(const Platform::RectTransform& rect,
                                                           const Platform::Camera* uiCamera);

    // --- geometry ----------------------------------------------------------------------------
    // The canvas size remembered by GetUIPositionFromWorldPosition (zero until its first call).
    static Platform::Vector2 canvasSize;
    static Platform::Vector3 GetUIPositionFromWorldPosition(Platform::Transform& rootUIShow,
                                                            const Platform::Camera& mainCam,
                                                            Platform::Camera& uiCamera,
                                                            Platform::Vector3 worldPosition);
    static Platform::Vector3 GetRealRotationFromInSpector(const Platform::Transform& transform);
    static void AutoSizeCameraOrthographicSize(Platform::Camera& camera, float mapWidth,
                                               float mapHeight, float ratioCamera);
    // Screen point <-> point of the rectangle's local space (see the header comment).
    static Platform::Vector2 ScreenPointToLocalPoint(const Platform::Transform& rect,
                                                     Platform::Vector2 screen,
                                                     const Platform::Camera* camera);
    static Platform::Vector2 WorldToScreenPoint(const Platform::Transform& reference,
                                                Platform::Vector3 world,
                                                const Platform::Camera* camera);

    // --- weighted and timed picks ------------------------------------------------------------
    template <class T>
    static T RandomGachaWithWeight(const std::vector<T>& elements,
                                   const std::vector<float>& weights, int defaultElementIndex) {
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        std::mt19937_64 generator{std::random_device{}()};
        return PickWithWeight(elements, weights, defaultElementIndex, uniform(generator));
    }
    template <class T>
    static T RandomGachaWithWeight(const Platform::OrderedMap<T, int>& weights,
                                   int defaultElementIndex) {
        std::vector<T> keys;
        std::vector<float> values;
        for (const auto& [k, v] : weights) keys.push_back(k), values.push_back(float(v));
        return RandomGachaWithWeight(keys, values, defaultElementIndex);
    }
    template <class T>
    static T RandomGachaWithWeight(const Platform::OrderedMap<T, float>& weights,
                                   int defaultElementIndex) {
        std::vector<T> keys;
        std::vector<float> values;
        for (const auto& [k, v] : weights) keys.push_back(k), values.push_back(v);
        return RandomGachaWithWeight(keys, values, defaultElementIndex);
    }
    // The weighted pick for a given draw r in [0, 1).
    template <class T>
    static T PickWithWeight(const std::vector<T>& elements, const std::vector<float>& weights,
                            int defaultElementIndex, double r) {
        if (elements.empty() || elements.size() != weights.size())
            throw Platform::ArgumentMissingError("Invalid input");
        double sum = 0;
        for (float w : weights) sum += w;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const double w = sum > 0 ? weights[i] / sum : 0.0;
            if (r < w) return elements[i];
            r -= w;
        }
        return elements.at(static_cast<std::size_t>(defaultElementIndex));
    }

    template <class T>
    static std::shared_ptr<Platform::IDisposable> GachaItemWithTimer(
        std::vector<T> items, std::shared_ptr<Platform::IDisposable> randomTimerDispose,
        std::function<void(T)> onComplete, std::function<void(T)> everyCycle,
        float currentCooldownTime, float currentCycle, int finalItemIndex) {
        Platform::CancellationSource source;
        randomTimerDispose = Platform::Disposable::Create([source] { source.Cancel(); });
        RunGachaTimer<T>(std::move(items), std::move(onComplete), std::move(everyCycle),
                         currentCooldownTime, currentCycle, finalItemIndex, source.Token())
            .Forget();
        return randomTimerDispose;
    }

    // The generator of the random points and timed picks (seed it in tests).
    static std::mt19937& RandomEngine();

    // --- item presenters ---------------------------------------------------------------------
    template <class TView, class TPresenter>
    static std::shared_ptr<TPresenter> GetOrCreateMvpItem(
        Platform::DiContainer& container, TView* view,
        std::vector<std::shared_ptr<TPresenter>>* cachedPresenters = nullptr,
        const std::function<void(const std::shared_ptr<TPresenter>&)>& preBindData = nullptr,
        const std::function<void(const std::shared_ptr<TPresenter>&)>& postBindData = nullptr) {
        auto presenter = FreeOrNew<TPresenter>(container, cachedPresenters);
        presenter->SetView(view);
        if (preBindData) preBindData(presenter);
        presenter->BindData();
        if (postBindData) postBindData(presenter);
        return presenter;
    }
    template <class TModel, class TView, class TPresenter>
    static std::shared_ptr<TPresenter> GetOrCreateMvpItem(
        Platform::DiContainer& container, TModel model, TView* view,
        std::vector<std::shared_ptr<TPresenter>>* cachedPresenters = nullptr,
        const std::function<void(const std::shared_ptr<TPresenter>&)>& preBindData = nullptr,
        const std::function<void(const std::shared_ptr<TPresenter>&)>& postBindData = nullptr) {
        auto presenter = FreeOrNew<TPresenter>(container, cachedPresenters);
        presenter->SetView(view);
        if (preBindData) preBindData(presenter);
        presenter->BindData(std::move(model));
        if (postBindData) postBindData(presenter);
        return presenter;
    }

private:
    static void Log(std::string_view message);
    static void LogColor(std::string_view message, Platform::Color color);

    template <class TPresenter>
    static std::shared_ptr<TPresenter> FreeOrNew(Platform::DiContainer& container,
                                                 std::vector<std::shared_ptr<TPresenter>>* cached) {
        if (cached)
            for (const auto& p : *cached)
                if (p && p->IsFree()) return p;
        auto made = container.Instantiate<TPresenter>();
        if (cached) cached->push_back(made);
        return made;
    }

    template <class T>
    static Platform::Task<> RunGachaTimer(std::vector<T> items, std::function<void(T)> onComplete,
                                          std::function<void(T)> everyCycle, float cooldown,
                                          float cycle, int finalItemIndex,
                                          Platform::CancellationToken token) {
        if (items.empty()) co_return;
        auto random = [&items] {
            std::uniform_int_distribution<std::size_t> pick(0, items.size() - 1);
            return items[pick(RandomEngine())];
        };
        while (true) {
            if (everyCycle) everyCycle(random());
            if (cooldown > 0) {
                cooldown -= cycle;
                auto wait = Platform::Delay(cycle, Platform::ClockKind::Scaled, token);
                co_await wait;
                continue;
            }
            if (onComplete)
                onComplete(finalItemIndex == -1
                               ? random()
                               : items.at(static_cast<std::size_t>(finalItemIndex)));
            co_return;
        }
    }
};

}  // namespace Vesperin::Scripts::Extension
