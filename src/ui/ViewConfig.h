#pragma once
// How a view type is opened: its template, its controller class, how its depth is chosen and
// whether it hides the views below it. One per view type, in the table of ViewDefine.

#include "core/TypeName.h"
#include "ui/ViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace lumenkite {

enum class ViewState : std::int32_t {
    None = 0,    // record exists, view not shown (new, or a synchronous load found nothing)
    Open = 1,    // view shown
    Close = 2,   // view closed but kept (inactive) for reopening
    Loading = 3, // asynchronous load under way
};

enum class DepthGrowth : std::int32_t {
    Auto = 0,  // deepest current depth + depth step, recomputed at every reopen
    Fixed = 1, // the configured fixed depth
};

// A controller class, as something that can make controllers of it. Only classes derived from
// ViewController with a parameterless constructor can be named, so a configuration cannot name
// a class that is not a controller.
class ViewControllerType {
public:
    ViewControllerType() = default;

    template <class C>
    static ViewControllerType Of() {
        static_assert(std::is_base_of_v<ViewController, C>, "a controller derives from "
                                                            "ViewController");
        static_assert(std::is_default_constructible_v<C>,
                      "a controller has a parameterless constructor");
        return ViewControllerType(SimpleTypeName<C>(), [] { return std::make_unique<C>(); });
    }

    std::string_view name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(create_); }
    // A new controller; throws std::invalid_argument for the empty type.
    std::unique_ptr<ViewController> Create() const;

private:
    using Factory = std::function<std::unique_ptr<ViewController>()>;
    ViewControllerType(std::string_view name, Factory create)
        : name_(name), create_(std::move(create)) {}

    std::string_view name_;
    Factory create_;
};

struct ViewConfig {
    DepthGrowth mGrowthType = DepthGrowth::Auto;
    // The depth of Fixed views; also the first depth of Auto views before it is replaced.
    std::int32_t mFixedDepth = 0;
    std::string mAssetPath;
    bool bHideOther = false;
    ViewControllerType mViewModelType;

    ViewConfig() = default;
    ViewConfig(std::string path, ViewControllerType type, DepthGrowth growth,
               std::int32_t fixedDepth, bool hideOther)
        : mGrowthType(growth), mFixedDepth(fixedDepth), mAssetPath(std::move(path)),
          bHideOther(hideOther), mViewModelType(std::move(type)) {}
};

} // namespace lumenkite
