#pragma once
// The failure of a binary table read: data that ends too soon, a negative array count, a string
// length prefix below 2, a date outside the calendar. Thrown by the reads of LocalBean and
// caught by the table model, which logs what() and keeps the records read before it.

#include <stdexcept>
#include <string>

namespace lumenkite::TableTool {

class TableReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace lumenkite::TableTool
