/*
 * Holds the steps of the table module that do not depend on the record type: building the path,
 * fetching the text through ResMgr, and handing out the dictionary, which throws until Init has
 * created it.
 */
#include "tables/TableMgr.h"

#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "resources/ResMgr.h"

#include <stdexcept>

namespace lumenkite {

// A second call destroys the old map with its tables, so record pointers handed out earlier
// dangle.
void TableMgr::Init() {
    mTableDic.emplace();
}

std::string TableMgr::TablePath(std::string_view name) {
    std::string path(TableFolder);
    path.append(name).append(".json");
    return path;
}

std::map<std::string, std::unique_ptr<Table>, std::less<>>& TableMgr::tables() {
    if (!mTableDic) {
        throw std::logic_error("TableMgr: a record table was asked for before Init");
    }
    return *mTableDic;
}

std::optional<std::string> TableMgr::LoadTableText(const std::string& name) {
    std::shared_ptr<lk::TextAsset> asset =
        ResMgr::Instance()->LoadAsset<lk::TextAsset>(TablePath(name));
    if (!asset) {
        lk::log::error(name + " can not find");
        return std::nullopt;
    }
    return std::string(asset->text());
}

void TableMgr::ReportNameClash(std::string_view name) {
    throw std::logic_error("TableMgr: two record types are named " + std::string(name) +
                           " and would share one table file");
}

} // namespace lumenkite
