#pragma once
// The messages of one file read: each names the file and the place in it, a JSON-pointer-like
// path such as "objects[0].children[1].components[2].fields.speed".

#include <cstddef>
#include <string>
#include <string_view>

namespace lk {

class ReadReport {
public:
    explicit ReadReport(std::string source) : source_(std::move(source)) {}

    void error(std::string_view path, std::string_view message);
    void warning(std::string_view path, std::string_view message);

    const std::string& source() const { return source_; }
    std::size_t errors() const { return errors_; }

private:
    std::string format(std::string_view path, std::string_view message) const;

    std::string source_;
    std::size_t errors_ = 0;
};

} // namespace lk
