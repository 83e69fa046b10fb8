#include "platform/Spawn.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/Trace.h"

extern char** environ;

namespace warden {

std::filesystem::path FindOnPath(std::string_view program) {
    if (program.empty() || program.find('/') != std::string_view::npos) return {};
    const char* path = std::getenv("PATH");
    std::string_view list = path != nullptr ? path : "";
    while (!list.empty()) {
        const size_t colon = list.find(':');
        const std::string_view folder = list.substr(0, colon);
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        if (folder.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool SpawnDetached(const std::vector<std::string>& command) {
    if (command.empty()) return false;
    const std::filesystem::path program = FindOnPath(command[0]);
    if (program.empty()) {
        Trace("program %s not found on PATH\n", command[0].c_str());
        return false;
    }
    // Everything the children use is prepared here: between fork and exec
    // only async-signal-safe calls are allowed.
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    // The intermediate child starts the program and ends at once, so the
    // program is nobody's child here and never left a zombie.
    const pid_t child = fork();
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execve(program.c_str(), argv.data(), environ);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    if (child < 0) {
        Trace("program %s not started\n", command[0].c_str());
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!started) Trace("program %s not started\n", command[0].c_str());
    return started;
}

}  // namespace warden
