#pragma once
// MultipleTemplatesModel: the model of a cell in a MultipleTemplatesListAdapter. Each model
// names the cell template it is shown in (TemplateName, an object name of the list's
// itemTemplates) and the presenter class that drives its cell (PresenterType).
// ItemPresenterType::Of<C>() describes a presenter class C: its identity (a cell is reused only
// between models of the same presenter class) and how a container makes one (C's declared
// constructor dependencies). Whether C fits the adapter's presenter base is checked when the
// first cell of such a model is filled.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "framework/Scripts/UIModule/MVP/IUIItemPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/ScreenHelper.h"
#include "platform/di/DiContainer.h"

namespace Tovarin::Scripts::UIModule::Adapter {

struct ItemPresenterType {
    std::type_index type = typeid(void);
    std::string name;
    std::function<std::shared_ptr<MVP::IUIItemPresenter>(Platform::DiContainer&)> create;

    template <class C>
    static ItemPresenterType Of() {
        static_assert(std::is_base_of_v<MVP::IUIItemPresenter, C>,
                      "a cell presenter is an item presenter");
        return {typeid(C), ::UIModule::ScreenFlow::ScreenHelper::SimpleName(typeid(C)),
                [](Platform::DiContainer& c) -> std::shared_ptr<MVP::IUIItemPresenter> {
                    return c.Instantiate<C>();
                }};
    }
    bool operator==(const ItemPresenterType& other) const { return type == other.type; }
};

class MultipleTemplatesModel {
public:
    virtual ~MultipleTemplatesModel() = default;
    virtual std::string TemplateName() const = 0;
    virtual ItemPresenterType PresenterType() const = 0;
};

}  // namespace Tovarin::Scripts::UIModule::Adapter
