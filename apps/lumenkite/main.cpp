// lumenkite: the host's command line (placeholder until the commands land).
#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Lumenkite Host"};
    CLI11_PARSE(app, argc, argv);
    return 0;
}
