// Binary tables: any bytes read as a table of either record type must stop with a read failure
// or be read whole, never crash or read outside the bytes. The records that were read (all of
// them, or those before the failure) must write out and read back to the same values, unless
// one is too large for the writer's length field.

#include "core/JsonText.h"
#include "engine/log/Log.h"
#include "tables/AI_level.h"
#include "tables/AI_skillList.h"
#include "tables/BeanList.h"
#include "tables/BeanWriter.h"
#include "tables/TableReadError.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace TableTool = lumenkite::TableTool;

namespace {

[[noreturn]] void broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "binary table broken: %s\n%s\n", what, detail.c_str());
    std::abort();
}

template <class T>
void readAndRewrite(const std::shared_ptr<const std::string>& raws) {
    TableTool::BeanStore store(raws);
    std::vector<T> beans; // after the store, which its records refer to
    try {
        TableTool::readBeanList(store, beans);
    } catch (const TableTool::TableReadError&) {
        // The expected failure of bad data; the records before it are kept.
    }
    const auto count = raws->size() >= 4 ? TableTool::readBeanCount(raws) : 0;
    if (beans.size() > static_cast<std::size_t>(count < 0 ? 0 : count)) {
        broken("more records than the count announces", std::to_string(beans.size()));
    }
    std::string written;
    try {
        written = TableTool::encodeBeanTable(beans);
    } catch (const TableTool::TableWriteError& e) {
        if (std::string(e.what()).find("the record takes") == std::string::npos) {
            broken("a record read from a table cannot be written", e.what());
        }
        return;
    }
    TableTool::BeanStore writtenStore(std::make_shared<const std::string>(written));
    std::vector<T> again;
    try {
        TableTool::readBeanList(writtenStore, again);
    } catch (const TableTool::TableReadError& e) {
        broken("a written table does not read back", e.what());
    }
    const lk::Result<std::string> before = lumenkite::json::toJson(beans);
    const lk::Result<std::string> after = lumenkite::json::toJson(again);
    if (!before || !after || *before != *after) {
        broken("the records change on the way through the writer",
               before ? *before : before.error());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        lk::log::setTerminalOutput(false); // invalid UTF-8 in a string logs
        return true;
    }();
    (void)quiet;
    auto raws = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    readAndRewrite<TableTool::AI_level>(raws);
    readAndRewrite<TableTool::AI_skillList>(raws);
    return 0;
}
