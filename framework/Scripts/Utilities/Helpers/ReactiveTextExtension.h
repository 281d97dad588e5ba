#pragma once
// ReactiveTextExtension: keeps a text label showing an observable value. The label is any
// scene component with SetText(std::string) (the UI toolkit's text); it is held through a
// generation-checked handle, so a destroyed label is simply no longer written. The value's
// text form: strings as they are, numbers in invariant form (0.5, never 0,5), bools as
// "True"/"False". Returns the subscription; dispose it to stop. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Numbers.h"
#include "platform/engine/Handle.h"
#include "platform/reactive/ReactiveProperty.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct ReactiveTextExtension {
    template <class T>
    static std::string TextOf(const T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            return value;
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_floating_point_v<T>) {
            return Platform::FormatNumber(value);
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            return Platform::FormatNumber(static_cast<std::int64_t>(value));
        } else if constexpr (std::is_integral_v<T>) {
            return Platform::FormatNumber(static_cast<std::uint64_t>(value));
        } else {
            return std::string(value);
        }
    }

    template <class T, class Label>
    static std::shared_ptr<Platform::IDisposable> SubscribeToText(
        const Platform::ReactiveProperty<T>& source, Label* text) {
        Platform::Handle<Label> label(text);
        return source.Subscribe([label](const T& value) {
            if (Label* target = label.Get()) target->SetText(TextOf(value));
        });
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
