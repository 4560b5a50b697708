#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

int runMmlCommand(int argc, char** argv);
int runInspectCommand(int argc, char** argv);
int runRenderCommand(int argc, char** argv);
int runCheckCommand(int argc, char** argv);
int runEngraveCommand(int argc, char** argv);
int runImportCommand(int argc, char** argv);

// Subcommands register here as they are built.
int main(int argc, char** argv) {
    const std::map<std::string, std::function<int(int, char**)>> commands = {
        {"mml", runMmlCommand},     {"inspect", runInspectCommand}, {"render", runRenderCommand},
        {"check", runCheckCommand}, {"engrave", runEngraveCommand}, {"import", runImportCommand},
    };
    if (argc < 2 || !commands.count(argv[1])) {
        std::fprintf(stderr, "usage: velmora-tool <command> [options]\n");
        return 2;
    }
    return commands.at(argv[1])(argc - 1, argv + 1);
}
