/*
 * Runs the factory that Of stored; an empty type throws before UIMgr stores a record.
 */
#include "ui/ViewConfig.h"

#include <stdexcept>

namespace lumenkite {

std::unique_ptr<ViewController> ViewControllerType::Create() const {
    if (!create_) {
        throw std::invalid_argument("the view configuration names no controller class");
    }
    return create_();
}

} // namespace lumenkite
