#pragma once
// Helpers for binary table tests: bytes written out by hand, a bean that exposes its reads, and
// a temporary project whose resource store serves the tables.

#include "engine/assets/ResourceStore.h"
#include "tables/LocalBean.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace lumenkite::test {

inline std::string bytesOf(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) {
        bytes.push_back(static_cast<char>(v));
    }
    return bytes;
}

// Reads straight from a byte string, cursor at 0.
class ProbeBean : public TableTool::LocalBean {
public:
    explicit ProbeBean(std::string bytes) { raws = std::make_shared<const std::string>(bytes); }

    using LocalBean::readArraybool;
    using LocalBean::readArraydouble;
    using LocalBean::readArrayfloat;
    using LocalBean::readArrayint;
    using LocalBean::readArraylong;
    using LocalBean::readArrayshort;
    using LocalBean::readArraystring;
    using LocalBean::readBool;
    using LocalBean::readBytes;
    using LocalBean::readCommonString;
    using LocalBean::readDate;
    using LocalBean::readDouble;
    using LocalBean::readFloat;
    using LocalBean::readInt;
    using LocalBean::readLocalString;
    using LocalBean::readLong;
    using LocalBean::readShort;
    using LocalBean::readVector2;
    using LocalBean::readVector3;

    std::int32_t cursor() const { return position; }

protected:
    bool ReadImpl() override { return true; }
};

// A project folder under the temporary folder whose store is current while the object lives.
class TableProject {
public:
    TableProject();
    ~TableProject();
    TableProject(const TableProject&) = delete;
    TableProject& operator=(const TableProject&) = delete;

    // Writes Assets/Resources/Datas/<name>.bytes; call before store().
    void addTable(std::string_view name, std::string_view bytes);
    // Scans the folder and makes its store current.
    lk::ResourceStore& store();

private:
    std::filesystem::path folder_;
    std::unique_ptr<lk::ResourceStore> store_;
};

} // namespace lumenkite::test
