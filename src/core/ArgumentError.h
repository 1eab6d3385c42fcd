#pragma once
// A missing or empty argument, named as the parameter is named in the operation's signature.

#include <stdexcept>
#include <string>

namespace lumenkite {

class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(std::string paramName)
        : std::invalid_argument("argument '" + paramName + "' is missing or empty"),
          paramName_(std::move(paramName)) {}

    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

} // namespace lumenkite
