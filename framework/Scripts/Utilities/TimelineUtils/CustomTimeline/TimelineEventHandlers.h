#pragma once
// TimelineEventHandlers: the only calls a TimelineEventTrack clip can make. Content names a
// handler as "Class.Method"; it is found here, by the class's name and the method's, and on the
// target object as the first component of that class. Nothing else can be called from content.
//
//   Add<C>("Class", "Method", &C::Method)   a method without arguments
//   Add<C>("Class", "Method", &C::Method)   a method of one argument: std::string (by value or
//                                           const&), float, double, int, bool or an enumeration
//                                           registered in the class registry (its value name or
//                                           its number). The text is converted when the call is
//                                           resolved (FormatError when it does not convert).
// A class may have a handler with and one without an argument under the same method name.
// Register at start-up, beside the component's class registration; Clear() forgets all (tests).
// Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Numbers.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline {

class TimelineEventHandlers {
public:
    struct Handler {
        std::string className;
        std::string method;
        bool withArgument = false;
        std::function<Platform::Component*(Platform::GameObject&)> find;
        // Converts the argument (ignored without one) and answers the call to make.
        std::function<std::function<void()>(Platform::Component&, const std::string&)> bind;
    };

    template <class C>
    static void Add(std::string className, std::string method, void (C::*fn)()) {
        Handler h{std::move(className), std::move(method), false, Finder<C>(), nullptr};
        h.bind = [fn](Platform::Component& c, const std::string&) {
            C* target = static_cast<C*>(&c);
            Platform::Handle<C> alive(target);
            return std::function<void()>([alive, fn] {
                if (C* t = alive.Get()) (t->*fn)();
            });
        };
        Put(std::move(h));
    }

    template <class C, class A>
    static void Add(std::string className, std::string method, void (C::*fn)(A)) {
        using V = std::remove_cvref_t<A>;
        Handler h{std::move(className), std::move(method), true, Finder<C>(), nullptr};
        h.bind = [fn](Platform::Component& c, const std::string& text) {
            V value = Convert<V>(text);
            Platform::Handle<C> alive(static_cast<C*>(&c));
            return std::function<void()>([alive, fn, value] {
                if (C* t = alive.Get()) (t->*fn)(value);
            });
        };
        Put(std::move(h));
    }

    static const Handler* Find(std::string_view className, std::string_view method,
                               bool withArgument);
    static void Clear();

    template <class V>
    static V Convert(const std::string& text);

private:
    template <class C>
    static std::function<Platform::Component*(Platform::GameObject&)> Finder() {
        return
            [](Platform::GameObject& go) -> Platform::Component* { return go.GetComponent<C>(); };
    }
    static void Put(Handler handler);
    static std::vector<Handler>& Table();
    [[noreturn]] static void Fail(const std::string& text, const char* type);
};

template <class V>
V TimelineEventHandlers::Convert(const std::string& text) {
    if constexpr (std::is_same_v<V, std::string>) {
        return text;
    } else if constexpr (std::is_same_v<V, bool>) {
        std::string lower;
        for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (lower == "true") return true;
        if (lower == "false") return false;
        Fail(text, "bool");
    } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double> ||
                         std::is_same_v<V, int>) {
        V value{};
        if (!Platform::TryParseNumber(text, value))
            Fail(text, std::is_same_v<V, int> ? "int" : "float");
        return value;
    } else if constexpr (std::is_enum_v<V>) {
        const Platform::ClassInfo* info = Platform::Registry::Instance().Find<V>();
        if (info)
            if (auto v = info->EnumValueOf(text)) return static_cast<V>(*v);
        std::int64_t raw = 0;
        if (Platform::TryParseNumber(text, raw)) return static_cast<V>(raw);
        Fail(text, "an enumeration");
    } else {
        static_assert(std::is_same_v<V, void>,
                      "handler arguments are text, float, double, int, bool or an enumeration");
    }
}

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline
