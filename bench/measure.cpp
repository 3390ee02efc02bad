// measure INPUT PROGRAM: runs PROGRAM with INPUT as standard input and its
// output discarded, then prints its wall time in seconds and its peak
// resident memory in kilobytes.
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: measure INPUT PROGRAM\n", stderr);
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, argv[1], O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* child[] = {argv[2], nullptr};
    auto const start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[2], &actions, nullptr, child, environ) != 0) {
        std::perror("measure: posix_spawn");
        return 1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) {
        std::perror("measure: wait4");
        return 1;
    }
    std::chrono::duration<double> const wall = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "measure: %s failed\n", argv[2]);
        return 1;
    }
    std::printf("%.4f %ld\n", wall.count(), usage.ru_maxrss);
}
