#pragma once
// Load handles of the asset library: one AssetOperation per load (content, scene, label,
// instance), seen through AssetHandle<T> (typed) or AssetHandle<> (untyped).
//
// Lifetime: an operation starts Loading and ends once as Succeeded or Failed; the change and
// every completion callback happen on the main thread. Handles are cheap shared references:
// copies see the same operation. Release() ends the operation for every copy: the handle turns
// invalid (Status None), the operation drops its result and its underlying load is released.
// A release while still loading completes the operation as Failed (ErrorKind::Canceled) first,
// so awaiting code never hangs; completion callbacks can tell by IsReleased().
//
// Results are shared: Result() hands out a std::shared_ptr<T>, so content a caller holds stays
// valid after the library (or anyone) releases the load; the release only drops the
// operation's own reference. Instance handles (instantiation) point at scene objects owned by
// their scene: check those through a Handle<T> if they may have been destroyed.
//
// Types: an operation records the class it yields. Convert<U>() of a handle whose operation
// yields another class throws InvalidCastError; AssetHandle<> accepts every handle.
// WaitForCompletion() blocks the calling (main) thread where the load can finish without the
// frame loop (content reads); other operations throw InvalidOperationError when not done.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::AssetLibrary {

enum class AssetStatus { None, Loading, Succeeded, Failed };

template <class T>
struct AssetTraits;

// The readable name of a content class (its AssetTraits name when it has one).
template <class T>
std::string AssetTypeName() {
    if constexpr (requires { AssetTraits<T>::Name; }) {
        return AssetTraits<T>::Name;
    } else {
        return typeid(T).name();
    }
}

class AssetOperation : public std::enable_shared_from_this<AssetOperation> {
public:
    using Callback = std::function<void(AssetOperation&)>;

    AssetOperation(std::string key, std::type_index resultType, std::string typeName);
    AssetOperation(const AssetOperation&) = delete;
    AssetOperation& operator=(const AssetOperation&) = delete;
    ~AssetOperation();

    const std::string& Key() const { return key_; }
    std::type_index ResultType() const { return resultType_; }
    const std::string& TypeName() const { return typeName_; }

    AssetStatus Status() const { return released_ ? AssetStatus::None : status_; }
    bool IsDone() const {
        return status_ == AssetStatus::Succeeded || status_ == AssetStatus::Failed;
    }
    bool IsReleased() const { return released_; }
    // The result once Succeeded (type-erased; AssetHandle<T> casts it).
    const std::shared_ptr<void>& Result() const { return result_; }
    // The failure's message once Failed; empty otherwise.
    const std::string& Error() const { return error_; }
    Platform::ErrorKind FailureKind() const { return errorKind_; }
    // 0..1; 1 once done.
    float PercentComplete() const;

    // Runs on completion (at once when already done and not released).
    void OnCompleted(Callback fn);
    void WaitForCompletion();
    void Release();

    // For the code that runs the operation.
    void Succeed(std::shared_ptr<void> result);
    void Fail(Platform::ErrorKind kind, std::string message);
    void SetWaiter(std::function<void()> waiter) { waiter_ = std::move(waiter); }
    void SetReleaser(std::function<void()> releaser) { releaser_ = std::move(releaser); }
    void SetProgress(std::function<float()> progress) { progress_ = std::move(progress); }
    // Extra state kept alive as long as the operation (underlying load records).
    void Keep(std::shared_ptr<void> anything) { kept_.push_back(std::move(anything)); }

    // The operation's failure as its kind's exception.
    std::exception_ptr MakeException() const;

private:
    void Finish();

    std::string key_;
    std::type_index resultType_;
    std::string typeName_;
    AssetStatus status_ = AssetStatus::Loading;
    bool released_ = false;
    std::shared_ptr<void> result_;
    std::string error_;
    Platform::ErrorKind errorKind_ = Platform::ErrorKind::Io;
    std::vector<Callback> callbacks_;
    std::function<void()> waiter_;
    std::function<void()> releaser_;
    std::function<float()> progress_;
    std::vector<std::shared_ptr<void>> kept_;
};

template <class T = void>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<AssetOperation> operation) : op_(std::move(operation)) {}
    // Any typed handle is also an untyped one.
    template <class U>
    requires(std::is_void_v<T> && !std::is_void_v<U>) AssetHandle(const AssetHandle<U>& other)
        : op_(other.Operation()) {}  // NOLINT

    // A new operation yielding T (for code that runs loads).
    static AssetHandle Create(std::string key, std::string typeName = AssetTypeName<T>()) {
        return AssetHandle(
            std::make_shared<AssetOperation>(std::move(key), typeid(T), std::move(typeName)));
    }

    bool IsValid() const { return op_ && !op_->IsReleased(); }
    AssetStatus Status() const { return op_ ? op_->Status() : AssetStatus::None; }
    bool IsDone() const { return IsValid() && op_->IsDone(); }
    std::shared_ptr<T> Result() const {
        if (!IsValid() || op_->Status() != AssetStatus::Succeeded) return nullptr;
        return std::static_pointer_cast<T>(op_->Result());
    }
    const std::string& Error() const { return op_ ? op_->Error() : Empty(); }
    float PercentComplete() const { return IsValid() ? op_->PercentComplete() : 0.0f; }
    const std::string& Key() const { return op_ ? op_->Key() : Empty(); }

    void OnCompleted(std::function<void(const AssetHandle&)> fn) const {
        if (!IsValid() || !fn) return;
        op_->OnCompleted(
            [fn = std::move(fn)](AssetOperation& op) { fn(AssetHandle(op.shared_from_this())); });
    }
    void WaitForCompletion() const {
        if (IsValid()) op_->WaitForCompletion();
    }
    void Release() {
        if (op_) op_->Release();
    }

    // Yields the result, or fails with the operation's error (OperationCanceledError when it
    // was released, InvalidOperationError for an invalid handle).
    Platform::Task<std::shared_ptr<T>> ToTask() const {
        Platform::TaskCompletionSource<std::shared_ptr<T>> source;
        if (!IsValid()) {
            source.SetException(std::make_exception_ptr(
                Platform::InvalidOperationError("Asset handle is not valid")));
            return source.GetTask();
        }
        op_->OnCompleted([source](AssetOperation& op) {
            if (op.Status() == AssetStatus::Succeeded) {
                source.TrySetResult(std::static_pointer_cast<T>(op.Result()));
            } else {
                source.TrySetException(op.MakeException());
            }
        });
        return source.GetTask();
    }

    // The same operation as a handle of U; InvalidCastError when it yields another class.
    template <class U>
    AssetHandle<U> Convert() const {
        if constexpr (!std::is_void_v<U>) {
            if (op_ && op_->ResultType() != std::type_index(typeid(U))) {
                throw Platform::InvalidCastError("Asset '" + op_->Key() + "' was loaded as " +
                                                 op_->TypeName() + ", not as " +
                                                 AssetTypeName<U>());
            }
        }
        return AssetHandle<U>(op_);
    }

    const std::shared_ptr<AssetOperation>& Operation() const { return op_; }
    template <class U>
    bool operator==(const AssetHandle<U>& other) const {
        return op_ == other.Operation();
    }

private:
    static const std::string& Empty() {
        static const std::string kEmpty;
        return kEmpty;
    }
    std::shared_ptr<AssetOperation> op_;
};

}  // namespace Tovarin::Scripts::AssetLibrary
