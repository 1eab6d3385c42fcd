/*
 * Splits CSV text into rows of cells in a single forward pass. readCsvRows makes one CsvParser per
 * call, and rows() fills each row by calling readCell until no comma follows. The methods share
 * the cursor at_ and the line counter line_, so whatever steps over a line feed must also count
 * it. The first error ends the parse, and the rows read before it are dropped.
 */
#include "tables/CsvRows.h"

#include "engine/text/Utf8.h"

#include <fmt/format.h>

namespace lumenkite::TableTool {

namespace {

class CsvParser {
public:
    explicit CsvParser(std::string_view text) : text_(lk::text::stripUtf8Bom(text)) {}

    // A cell is read after every comma, so "a," gives two cells, the second one empty.
    lk::Result<std::vector<CsvRow>> rows() {
        std::vector<CsvRow> rows;
        while (at_ < text_.size()) {
            if (endOfLine()) {
                continue; // an empty line
            }
            CsvRow row;
            // Taken before the cells are read, because a quoted cell with line breaks moves line_
            // on.
            row.line = line_;
            while (true) {
                lk::Result<std::string> cell = readCell();
                if (!cell) {
                    return lk::makeError(cell.error());
                }
                row.cells.push_back(std::move(*cell));
                if (at_ < text_.size() && text_[at_] == ',') {
                    ++at_;
                    continue;
                }
                break;
            }
            (void)endOfLine();
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    // Steps over a line break at the cursor, if there is one.
    bool endOfLine() {
        // compare throws when at_ is past the end, so the cursor may reach size() but must not
        // pass it. A CR without LF is no line break and stays in the cell.
        if (text_.compare(at_, 2, "\r\n") == 0) {
            at_ += 2;
        } else if (at_ < text_.size() && text_[at_] == '\n') {
            ++at_;
        } else {
            return false;
        }
        ++line_;
        return true;
    }

    bool atCellEnd() const {
        return at_ == text_.size() || text_[at_] == ',' || text_[at_] == '\n' ||
               text_.compare(at_, 2, "\r\n") == 0;
    }

    lk::Result<std::string> readCell() {
        std::string cell;
        if (at_ < text_.size() && text_[at_] == '"') {
            const std::size_t startLine = line_;
            ++at_;
            while (true) {
                if (at_ == text_.size()) {
                    return lk::makeError(fmt::format(
                        "line {}: a quoted cell is not closed before the end of the text",
                        startLine));
                }
                const char c = text_[at_++];
                if (c == '"') {
                    // Two quotes in a row stand for one, so "a""b" reads as a"b; a single one
                    // closes the cell.
                    if (at_ < text_.size() && text_[at_] == '"') {
                        cell.push_back('"');
                        ++at_;
                        continue;
                    }
                    break;
                }
                // A CR LF in quotes is kept whole in the cell but counted once, at its LF.
                if (c == '\n') {
                    ++line_;
                }
                cell.push_back(c);
            }
            if (!atCellEnd()) {
                return lk::makeError(fmt::format(
                    "line {}: text after the closing quote of a cell (write a quote inside a "
                    "quoted cell as \"\")",
                    line_));
            }
            return cell;
        }
        while (!atCellEnd()) {
            const char c = text_[at_++];
            if (c == '"') {
                return lk::makeError(fmt::format(
                    "line {}: a quote inside an unquoted cell (put the whole cell in quotes and "
                    "write the quote as \"\")",
                    line_));
            }
            cell.push_back(c);
        }
        return cell;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

} // namespace

lk::Result<std::vector<CsvRow>> readCsvRows(std::string_view text) {
    return CsvParser(text).rows();
}

} // namespace lumenkite::TableTool
