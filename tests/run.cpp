#include "run.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

#ifdef WINE
char const* const launcher = WINE;
// Wine's own messages would mix with the programs' error stream.
[[maybe_unused]] int const quiet_wine = setenv("WINEDEBUG", "-all", 1);
[[maybe_unused]] int const wine_prefix = setenv("WINEPREFIX", WINEPREFIX, 1);
#else
char const* const launcher = nullptr;
#endif

// A write to a pipe whose program has exited fails instead of ending the
// test process.
[[maybe_unused]] auto const ignore_pipe_signal = std::signal(SIGPIPE, SIG_IGN);

std::string fail(char const* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

struct TempFile {
    std::string path;

    TempFile()
    {
        char const* dir = std::getenv("TMPDIR");
        path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/tool_test.XXXXXX";
        int const fd = mkstemp(path.data());
        if (fd < 0)
            throw std::runtime_error(fail("mkstemp"));
        close(fd);
    }
    TempFile(TempFile const&) = delete;
    TempFile& operator=(TempFile const&) = delete;
    ~TempFile()
    {
        unlink(path.c_str());
    }

    void write(std::string_view bytes) const
    {
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read() const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// A pipe whose write end the test keeps while the program reads the other.
struct Pipe {
    int read_end = -1;
    int write_end = -1;

    Pipe() = default;
    Pipe(Pipe const&) = delete;
    Pipe& operator=(Pipe const&) = delete;
    ~Pipe()
    {
        close_read_end();
        if (write_end >= 0)
            close(write_end);
    }

    void open()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error(fail("pipe2"));
        read_end = ends[0];
        write_end = ends[1];
    }
    void close_read_end()
    {
        if (read_end >= 0)
            close(read_end);
        read_end = -1;
    }
    // Writes all of `bytes`, or as much as the program takes before it exits.
    void write(std::string_view bytes) const
    {
        while (!bytes.empty()) {
            auto const n = ::write(write_end, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
};

// Starts the program, through Wine when the tested programs are Windows
// programs, and waits for it to exit; one that is still running after half
// a minute is killed.
Result launch(char const* program, Call const& call)
{
    TempFile in;
    TempFile out;
    TempFile err;
    Pipe feed;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (call.keep_open) {
        feed.open();
        posix_spawn_file_actions_adddup2(&actions, feed.read_end, 0);
    } else {
        in.write(call.input);
        posix_spawn_file_actions_addopen(
            &actions, 0, call.stdin_path != nullptr ? call.stdin_path : in.path.c_str(), O_RDONLY,
            0);
    }
    posix_spawn_file_actions_addopen(
        &actions, 1, call.stdout_path != nullptr ? call.stdout_path : out.path.c_str(),
        O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.path.c_str(), O_WRONLY | O_TRUNC, 0);

    // The test process ignores SIGPIPE; the program gets the default action.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    if (launcher != nullptr)
        argv.push_back(const_cast<char*>(launcher));
    argv.push_back(const_cast<char*>(program));
    for (auto const& arg : call.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    int const spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        throw std::runtime_error(std::string("posix_spawn: ") + std::strerror(spawned));

    if (call.keep_open) {
        feed.close_read_end();
        feed.write(call.input);
    }

    Result result;
    int wstatus = 0;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        pid_t const done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            throw std::runtime_error(fail("waitpid"));
        if (!result.timed_out && std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            result.timed_out = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    if (call.stdout_path == nullptr)
        result.out = out.read();
    result.err = err.read();
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return result;
}

// Wine itself, not the program, failed: it could not reach its server, load
// the program, or its loader tripped over itself. Such a launch is tried
// again; a wrong answer never is.
bool wine_failed(Result const& r)
{
    return r.status != 0 &&
           (r.err.starts_with("wine: ") || r.err.find("wine client error") != std::string::npos ||
            r.err.starts_with("Inconsistency detected by ld.so"));
}

} // namespace

Result run(char const* program, Call const& call)
{
    for (int attempt = 1;; ++attempt) {
        auto r = launch(program, call);
        if (launcher == nullptr || attempt == 5 || !wine_failed(r))
            return r;
        std::cerr << "wine start-up failure, retrying: " << r.err.substr(0, r.err.find('\n'))
                  << '\n';
    }
}

std::string text(std::string_view lines)
{
    std::string t;
    for (char const c : lines) {
        if (c == '\n' && windows())
            t += '\r';
        t += c;
    }
    return t;
}

bool windows()
{
    return launcher != nullptr;
}

Result run(char const* program, std::string_view input)
{
    return run(program, Call{.input = input});
}

void expect_answers(char const* program, std::vector<Case> const& cases)
{
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << "input: \"" << c.input << '"');
        auto const r = run(program, c.input);
        EXPECT_EQ(r.out, text(c.out));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

std::string read_error(std::string_view program, int error)
{
    return text(std::string(program) + ": cannot read standard input: " + std::strerror(error) +
                '\n');
}

std::string write_error(std::string_view program, int error)
{
    return text(std::string(program) + ": cannot write standard output: " + std::strerror(error) +
                '\n');
}
