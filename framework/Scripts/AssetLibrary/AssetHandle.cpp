/*
 * Carries one load from Loading to its single end and tells whoever registered a callback. The
 * code running the load calls Succeed or Fail, both of which store their outcome and then go
 * through Finish; Release can come at any time and ends a pending load through Fail. Later calls
 * to any of these are ignored.
 */
#include "framework/Scripts/AssetLibrary/AssetHandle.h"

#include "platform/core/Console.h"

namespace Tovarin::Scripts::AssetLibrary {

using Platform::ErrorKind;

AssetOperation::AssetOperation(std::string key, std::type_index resultType, std::string typeName)
    : key_(std::move(key)), resultType_(resultType), typeName_(std::move(typeName)) {}

AssetOperation::~AssetOperation() = default;

float AssetOperation::PercentComplete() const {
    // A failed load also reports 1; a pending one without a progress function reports 0.
    if (IsDone()) return 1.0f;
    return progress_ ? progress_() : 0.0f;
}

void AssetOperation::OnCompleted(Callback fn) {
    // After a release the callback is dropped without being run.
    if (!fn || released_) return;
    if (IsDone()) {
        fn(*this);
    } else {
        callbacks_.push_back(std::move(fn));
    }
}

void AssetOperation::Succeed(std::shared_ptr<void> result) {
    if (released_ || IsDone()) return;
    result_ = std::move(result);
    status_ = AssetStatus::Succeeded;
    Finish();
}

void AssetOperation::Fail(ErrorKind kind, std::string message) {
    // Unlike Succeed, this does not test released_, because Release sets that flag before calling
    // here to complete a pending load.
    if (IsDone()) return;
    error_ = std::move(message);
    errorKind_ = kind;
    status_ = AssetStatus::Failed;
    Finish();
}

void AssetOperation::Finish() {
    // Keep the operation alive while its callbacks run (one of them may drop the last handle).
    auto self = weak_from_this().lock();
    // The list is emptied before the loop, so callbacks run once. One added from inside a callback
    // runs at once, since the status is already final.
    auto callbacks = std::exchange(callbacks_, {});
    for (auto& fn : callbacks) {
        try {
            fn(*this);
        } catch (const std::exception& e) {
            Platform::Console::Exception("Asset '" + key_ +
                                         "' completion callback failed: " + e.what());
        }
    }
}

void AssetOperation::WaitForCompletion() {
    if (IsDone() || released_) return;
    if (!waiter_) {
        throw Platform::InvalidOperationError("Asset operation '" + key_ +
                                              "' cannot be waited for outside the frame loop");
    }
    waiter_();
}

void AssetOperation::Release() {
    if (released_) return;
    auto self = weak_from_this().lock();
    // Marked first, so completion steps that run from here can tell the load was released.
    released_ = true;
    result_.reset();
    if (!IsDone()) {
        Fail(ErrorKind::Canceled, "Asset '" + key_ + "' was released before it finished loading");
    }
    // Taken out of the member first, so it runs at most once. It runs before kept_ is cleared,
    // while the kept objects are still held.
    if (auto releaser = std::exchange(releaser_, {})) {
        try {
            releaser();
        } catch (const std::exception& e) {
            Platform::Console::Exception("Asset '" + key_ + "' release failed: " + e.what());
        }
    }
    waiter_ = {};
    progress_ = {};
    kept_.clear();
}

std::exception_ptr AssetOperation::MakeException() const {
    // Without a recorded failure this yields a generic message with the default kind, Io.
    const std::string message = error_.empty() ? "Asset '" + key_ + "' is not loaded" : error_;
    // Throwing and catching at once turns the run-time kind into an exception_ptr that holds the
    // matching exception class.
    try {
        Platform::ThrowError(errorKind_, message);
    } catch (...) {
        return std::current_exception();
    }
}

}  // namespace Tovarin::Scripts::AssetLibrary
