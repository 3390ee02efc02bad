#include "run.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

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

} // namespace

Result run(char const* program, Call const& call)
{
    TempFile in;
    TempFile out;
    TempFile err;
    in.write(call.input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(
        &actions, 0, call.stdin_path != nullptr ? call.stdin_path : in.path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(
        &actions, 1, call.stdout_path != nullptr ? call.stdout_path : out.path.c_str(),
        O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.path.c_str(), O_WRONLY | O_TRUNC, 0);

    std::vector<char*> argv{const_cast<char*>(program)};
    for (auto const& arg : call.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    int const spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error(std::string("posix_spawn: ") + std::strerror(spawned));

    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error(fail("waitpid"));

    Result result;
    if (call.stdout_path == nullptr)
        result.out = out.read();
    result.err = err.read();
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return result;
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
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

std::string read_error(std::string_view program, int error)
{
    return std::string(program) + ": cannot read standard input: " + std::strerror(error) + '\n';
}

std::string write_error(std::string_view program, int error)
{
    return std::string(program) + ": cannot write standard output: " + std::strerror(error) + '\n';
}
