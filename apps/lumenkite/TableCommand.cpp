/*
 * Builds binary tables from CSV or JSON records and prints them back as JSON. addTableCommand()
 * registers the two subcommands, each with its own options and a callback that runs buildTable()
 * or dumpTable(). Both look up the record type by name and leave the encoding and decoding to that
 * type's build and dump functions. Problems found before the work starts go through refuse(),
 * later ones through fail(), and the two differ in exit status.
 */
#include "TableCommand.h"

#include "CliConventions.h"
#include "engine/filesystem/FileIO.h"
#include "tables/BinaryTableTypes.h"
#include "tables/TableSource.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace lumenkite {

namespace {

using TableTool::BinaryTableType;

// Used by both subcommands; dump fills in only the input and the type.
struct TableOptions {
    std::string input;
    std::string output;
    std::string type;
    std::string format;
};

constexpr const char* kInputFormatHelp = R"(Input format (docs/binary-tables.md):
  CSV:  a header row of field names, then one row per record, a cell for every column.
        Numbers in decimal; booleans true/false/1/0; strings as they are (UTF-8);
        list elements separated by '|' (an empty cell is an empty list; write \| and \\
        for a '|' or '\' inside an element). Quote a cell that holds commas, quotes or line
        breaks: "a, ""b"" c". Fields without a column keep their defaults (0, "", []).
  JSON: an array of objects, one per record, members named after the fields:
        [{"Id": 1, "Notes": "text"}]; missing members keep their defaults, a member that
        is not a field is an error.
  Fields in stored order:
    AI_level      Id (32-bit integer), Low, Middle, High, T1, T2, T3 (lists of strings)
    AI_skillList  Id (32-bit integer), Notes (string)
  Limits: a string holds at most 32765 bytes, a list 32767 elements, a record 32767 bytes.
  The output of `lumenkite table dump` is valid JSON input.)";

// The job ran and failed: input that does not parse, a table that is not whole, a failed write.
int fail(const char* command, const std::string& message) {
    return cli::report(std::string("table ") + command, message, cli::Failed);
}

// The command could not start: a bad option value, an input that cannot be read, an output
// that cannot be written.
int refuse(const char* command, const std::string& message) {
    return cli::report(std::string("table ") + command, message, cli::CannotStart);
}

// Joins the names with "|" for help and error texts: types A and B give "A|B". The separator is
// added only once the string holds something, so there is none in front.
std::string typeNames() {
    std::string names;
    for (const BinaryTableType& type : TableTool::binaryTableTypes()) {
        names += (names.empty() ? "" : "|") + std::string(type.name);
    }
    return names;
}

// Prints the error itself and returns null. Callers must only return CannotStart then; another
// report would show the problem twice. The status from refuse() is dropped because the return
// value here is a pointer.
const BinaryTableType* findType(const char* command, const std::string& name) {
    const BinaryTableType* type = TableTool::findBinaryTableType(name);
    if (type == nullptr) {
        refuse(command, "unknown table type \"" + name + "\" (" + typeNames() + ")");
    }
    return type;
}

int buildTable(const TableOptions& options) {
    const BinaryTableType* type = findType("build", options.type);
    if (type == nullptr) {
        return cli::CannotStart;
    }
    // An explicit --format wins over the file's extension, so CSV records in a .txt file can still
    // be built. Either way an unknown format ends the command before any file is read.
    lk::Result<TableTool::TableSourceFormat> format =
        options.format.empty() ? TableTool::tableSourceFormatOf(options.input)
                               : TableTool::parseTableSourceFormat(options.format);
    if (!format) {
        return refuse("build", format.error());
    }
    // Tested before the input is read, so a bad output path shows up before the conversion work.
    // An empty string means the path has no problem.
    if (std::string problem = cli::outputPathProblem(options.output); !problem.empty()) {
        return refuse("build", "-o " + options.output + ": " + problem);
    }
    lk::Result<std::string> source = lk::fs::readFile(options.input);
    if (!source) {
        return refuse("build", source.error());
    }
    // The whole table is built in memory. An error therefore returns before the output file is
    // touched, which is what the message promises.
    lk::Result<TableTool::BuiltTable> table = type->build(*source, *format);
    if (!table) {
        return fail("build", options.input + ": " + table.error() + " (nothing was written)");
    }
    // Warnings do not stop the build or change the exit status. They go to stderr, which leaves
    // stdout to the one summary line.
    for (const std::string& warning : table->warnings) {
        std::fprintf(stderr, "lumenkite table build: warning: %s: %s\n", options.input.c_str(),
                     warning.c_str());
    }
    // The atomic write means a failure leaves an existing table as it was, never half replaced.
    lk::Result<void> written = lk::fs::writeFileAtomic(options.output, table->bytes);
    if (!written) {
        return fail("build", written.error());
    }
    std::printf("%s: %zu %s records, %zu bytes\n", options.output.c_str(), table->records,
                std::string(type->name).c_str(), table->bytes.size());
    return 0;
}

int dumpTable(const TableOptions& options) {
    const BinaryTableType* type = findType("dump", options.type);
    if (type == nullptr) {
        return cli::CannotStart;
    }
    lk::Result<std::string> bytes = lk::fs::readFile(options.input);
    if (!bytes) {
        return refuse("dump", bytes.error());
    }
    // The bytes are moved into the dump and must not be used after this line.
    const TableTool::TableDump dump = type->dump(std::move(*bytes));
    // The records are printed before dump.error is looked at, so a damaged table still shows what
    // could be read. Output is buffered, so a full disk may show only at the flush; checking
    // fwrite alone would miss it.
    if (std::fwrite(dump.json.data(), 1, dump.json.size(), stdout) != dump.json.size() ||
        std::fflush(stdout) != 0) {
        return fail("dump", "cannot write to standard output");
    }
    // With three good records before the fault, the message ends in "(printed the 3 records before
    // it)"; with none, that part is left out.
    if (dump.error) {
        return fail("dump",
                    options.input + ": " + *dump.error +
                        (dump.records > 0 ? " (printed the " + std::to_string(dump.records) +
                                                " records before it)"
                                          : ""));
    }
    return 0;
}

} // namespace

void addTableCommand(CLI::App& app) {
    CLI::App* table = app.add_subcommand("table", "Build and inspect binary tables");
    // `lumenkite table` alone is a usage error: exactly one subcommand must follow.
    table->require_subcommand(1);

    // Shared with the callback, since parsing writes to these fields after this function has
    // returned.
    auto buildOptions = std::make_shared<TableOptions>();
    CLI::App* build = table->add_subcommand(
        "build", "Write a binary table (as loaded from Resources/Datas/<type>.bytes) from "
                 "records in CSV or JSON. The output is replaced atomically; on any error "
                 "nothing is written and the message names the line (CSV) or record (JSON).");
    build->add_option("INPUT", buildOptions->input, "the records (.csv or .json)")->required();
    build->add_option("-o,--output", buildOptions->output, "the binary table file to write")
        ->required();
    // The list of names is built at registration from the type table, so a type added there
    // appears in this help text without a change here.
    build->add_option("-t,--type", buildOptions->type, "the record type: " + typeNames())
        ->required();
    build->add_option("--format", buildOptions->format,
                      "csv or json (by default from INPUT's extension)");
    build->footer(kInputFormatHelp);
    // The exception carries the exit status out of CLI11's parser, including 0 for success.
    build->callback([buildOptions] { throw CLI::RuntimeError(buildTable(*buildOptions)); });

    // A separate options object, so the two subcommands never share values.
    auto dumpOptions = std::make_shared<TableOptions>();
    CLI::App* dump = table->add_subcommand(
        "dump", "Print a binary table's records as JSON, one record per line, read the way the "
                "game reads them. A file that is not a whole table of the type (a negative "
                "record count, a record that ends early, bytes after the last record) is "
                "reported (exit status 1); the records before the fault are printed.");
    dump->add_option("FILE", dumpOptions->input, "the binary table file")->required();
    dump->add_option("-t,--type", dumpOptions->type, "the record type: " + typeNames())->required();
    dump->callback([dumpOptions] { throw CLI::RuntimeError(dumpTable(*dumpOptions)); });
}

} // namespace lumenkite
