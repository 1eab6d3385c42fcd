/*
 * Adds a doc command whose sub-command registers the engine's and the system's classes, then
 * writes the generated component reference to standard output.
 */
#include "DocCommand.h"

#include "core/SystemClasses.h"
#include "engine/serialize/ComponentReference.h"
#include "engine/serialize/EngineClasses.h"

#include <cstdio>

namespace lumenkite {

void addDocCommand(CLI::App& app) {
    CLI::App* cmd = app.add_subcommand("doc", "Print a generated reference document");
    // A bare "doc" is a usage error, as the parent command has no work of its own.
    cmd->require_subcommand(1);
    CLI::App* components = cmd->add_subcommand(
        "components", "The components reference (docs/components-reference.md): every component "
                      "class with its fields, types, defaults and enumeration values");
    components->callback([] {
        lk::registerEngineClasses();
        registerSystemClasses();
        std::string text = lk::componentReferenceMarkdown();
        std::fwrite(text.data(), 1, text.size(), stdout);
    });
}

} // namespace lumenkite
