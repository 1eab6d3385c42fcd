// lumenkite: the host's command line. Each sub-command lives in a file of its own; what they
// share (exit statuses, usage errors) is in CliConventions.

#include "CliConventions.h"
#include "EditCommand.h"
#include "DocCommand.h"
#include "LevelCommand.h"
#include "NewCommand.h"
#include "PackCommand.h"
#include "RunCommand.h"
#include "TableCommand.h"
#include "UpdateCommand.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Lumenkite Host: runs, edits, packs and updates Lua-scripted game projects"};
    app.name("lumenkite");
    app.set_version_flag("--version", "lumenkite " LK_VERSION);
    app.require_subcommand(1);
    lumenkite::addRunCommand(app);
    lumenkite::addEditCommand(app);
    lumenkite::addNewCommand(app);
    lumenkite::addLevelCommand(app);
    lumenkite::addPackCommand(app);
    lumenkite::addTableCommand(app);
    lumenkite::addUpdateCommand(app);
    lumenkite::addDocCommand(app);
    return lumenkite::cli::runCommandLine(app, argc, argv);
}
