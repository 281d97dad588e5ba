#pragma once
// AppStateChangeSignal: the application went to the background (IsBackground) or came back.
// Declared with the ad signals; nothing fires or hears it yet.
namespace Core::AdsServices {

struct AppStateChangeSignal {
    bool IsBackground = false;
};

}  // namespace Core::AdsServices
