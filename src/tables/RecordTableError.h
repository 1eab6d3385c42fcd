#pragma once
// The failure of a record table read: text that is not a JSON array of records of the table's
// type, a record without an ID, or an ID listed twice. It reaches the caller of TableMgr's
// Record / AllRecord; nothing is cached, so the next request reads the file again.

#include <stdexcept>
#include <string>

namespace lumenkite {

class RecordTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace lumenkite
