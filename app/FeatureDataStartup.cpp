/*
 * Binds a start-up hook that begins loading the stored user data when the container runs its
 * initialise hooks.
 */
#include "app/FeatureDataStartup.h"

#include <limits>
#include <memory>

#include "features/Vesperin/Scripts/LocalData/FeatureUserDataManager.h"
#include "platform/async/Task.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Hooks.h"

namespace RagdollPuzzle {

namespace {
using Vesperin::Scripts::LocalData::FeatureUserDataManager;

class UserDataStartup : public Platform::IInitializable {
public:
    explicit UserDataStartup(std::shared_ptr<FeatureUserDataManager> manager)
        : manager_(std::move(manager)) {}

    // The load is started and not waited for, so Initialize may return before the data is there;
    // code that needs the data has to wait for the signal.
    void Initialize() override { manager_->LoadUserData().Forget(); }

private:
    std::shared_ptr<FeatureUserDataManager> manager_;
};

}  // namespace

void InstallFeatureData(Platform::DiContainer& container) {
    // Last, so every listener of UserDataLoadedSignal has subscribed in its own initialise hook.
    container.BindInterfacesTo<UserDataStartup>().AsCached().WithExecutionOrder(
        std::numeric_limits<int>::max());
}

}  // namespace RagdollPuzzle
