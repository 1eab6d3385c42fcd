// lumenkite: the host's command line. Each sub-command lives in a file of its own.

#include "LevelCommand.h"
#include "PackCommand.h"
#include "RunCommand.h"
#include "TableCommand.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Lumenkite Host: runs, edits and packs Lua-scripted game projects"};
    app.require_subcommand(1);
    lumenkite::addRunCommand(app);
    lumenkite::addLevelCommand(app);
    lumenkite::addPackCommand(app);
    lumenkite::addTableCommand(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Error& e) {
        return app.exit(e);
    }
    return 0;
}
