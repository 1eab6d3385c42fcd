#pragma once
// Rows of comma-separated text (RFC 4180): cells separated by commas, rows by LF or CR LF; a
// cell in double quotes may hold commas, line breaks and doubled quotes (""). A leading UTF-8
// byte order mark is skipped, and so are empty lines. Each row remembers the line it starts on.

#include "engine/text/Result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite::TableTool {

struct CsvRow {
    std::size_t line = 0; // from 1
    std::vector<std::string> cells;
};

// The rows, or an error naming the line: a quote inside an unquoted cell, text after a closing
// quote, a quoted cell that is never closed.
lk::Result<std::vector<CsvRow>> readCsvRows(std::string_view text);

} // namespace lumenkite::TableTool
