#include "process.hpp"

#include "programs.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <spawn.h>
#if defined(__linux__)
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#endif
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

#if defined(__linux__) && defined(__x86_64__)
constexpr std::uint32_t audit_arch = AUDIT_ARCH_X86_64;
#elif defined(__linux__) && defined(__i386__)
constexpr std::uint32_t audit_arch = AUDIT_ARCH_I386;
#elif defined(__linux__) && defined(__aarch64__)
constexpr std::uint32_t audit_arch = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t audit_arch = 0;
#endif

// The test program started as `program_tests --restrict ERROR DESCRIPTORS
// COMMAND...` limits its descriptors, makes getrandom fail with ERROR and
// runs COMMAND, which keeps both. A seccomp filter can only be set from
// inside the process, and posix_spawn runs no code of the caller's there.
constexpr std::string_view restrict_flag = "--restrict";

// The test program itself, as it was started, made absolute at start-up;
// a bare name is found on PATH again, as the shell found it.
std::string self;

#if defined(__linux__)
// Closes every descriptor above the standard three without listing them,
// which would need /proc.
void close_inherited()
{
#if defined(SYS_close_range)
    if (syscall(SYS_close_range, 3U, ~0U, 0U) == 0)
        return;
#endif
    for (long fd = 3, top = sysconf(_SC_OPEN_MAX); fd < top; ++fd)
        close(static_cast<int>(fd));
}
#endif

[[noreturn]] void restrict_and_exec(std::span<char*> args)
{
    int const error = std::stoi(args[2]);
    int const descriptors = std::stoi(args[3]);
#if defined(__linux__)
    if (descriptors > 0) {
        // Descriptors inherited from whatever started the tests would take
        // the places that the limit leaves.
        close_inherited();
        rlimit const limit{static_cast<rlim_t>(descriptors), static_cast<rlim_t>(descriptors)};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            std::perror("setrlimit");
            _exit(125);
        }
    }
    if (error != 0) {
        std::array<sock_filter, 6> filter{{
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, audit_arch, 0, 3),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_getrandom, 0, 1),
            BPF_STMT(BPF_RET | BPF_K,
                     SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        }};
        sock_fprog const program{static_cast<unsigned short>(filter.size()), filter.data()};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
            std::perror("seccomp");
            _exit(125);
        }
    }
#else
    (void)error;
    (void)descriptors;
#endif
    auto const command = args.subspan(4);
    execv(command[0], command.data());
    std::perror(command[0]);
    _exit(127);
}

std::runtime_error system_error(std::string const& what, int error)
{
    return std::runtime_error(what + ": " + std::strerror(error));
}

void check(int status, char const* what)
{
    if (status != 0)
        throw system_error(what, status);
}

struct Fd {
    int fd = -1;

    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(Fd const&) = delete;
    Fd& operator=(Fd const&) = delete;
    ~Fd()
    {
        reset();
    }
    void reset()
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
};

struct TempFile {
    std::string path;

    TempFile()
    {
        char const* dir = std::getenv("TMPDIR");
        path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/tool_test.XXXXXX";
        Fd const fd(mkstemp(path.data()));
        if (fd.fd < 0)
            throw system_error("mkstemp", errno);
    }
    TempFile(TempFile const&) = delete;
    TempFile& operator=(TempFile const&) = delete;
    ~TempFile()
    {
        unlink(path.c_str());
    }

    void write(std::string_view bytes) const
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + path);
    }
    std::string read() const
    {
        std::ifstream in(path, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad())
            throw std::runtime_error("cannot read " + path);
        return bytes;
    }
};

struct FileActions {
    posix_spawn_file_actions_t actions{};

    FileActions()
    {
        check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
    }
    FileActions(FileActions const&) = delete;
    FileActions& operator=(FileActions const&) = delete;
    ~FileActions()
    {
        posix_spawn_file_actions_destroy(&actions);
    }
    void open(int fd, char const* path, int flags)
    {
        check(posix_spawn_file_actions_addopen(&actions, fd, path, flags, 0),
              "posix_spawn_file_actions_addopen");
    }
    void close(int fd)
    {
        check(posix_spawn_file_actions_addclose(&actions, fd), "posix_spawn_file_actions_addclose");
    }
    void dup2(int from, int to)
    {
        check(posix_spawn_file_actions_adddup2(&actions, from, to),
              "posix_spawn_file_actions_adddup2");
    }
};

// The program gets the default action for SIGPIPE, which the tests ignore.
struct Attributes {
    posix_spawnattr_t attributes{};

    Attributes()
    {
        check(posix_spawnattr_init(&attributes), "posix_spawnattr_init");
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        check(posix_spawnattr_setsigdefault(&attributes, &pipe_signal),
              "posix_spawnattr_setsigdefault");
        check(posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF),
              "posix_spawnattr_setflags");
    }
    Attributes(Attributes const&) = delete;
    Attributes& operator=(Attributes const&) = delete;
    ~Attributes()
    {
        posix_spawnattr_destroy(&attributes);
    }
};

// Writes all of `bytes`, or as much as the program takes before it exits.
void feed(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        auto const n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string seconds(double s)
{
    std::array<char, 32> text{};
    static_cast<void>(std::snprintf(text.data(), text.size(), "%.1f s", s));
    return text.data();
}

// glibc declares the field in a union with the system call's word.
long peak_kib(rusage const& usage)
{
    return usage.ru_maxrss; // NOLINT(cppcoreguidelines-pro-type-union-access)
}

// Starts the program through the launcher, if there is one, and waits for
// it to exit; one that is still running at the time limit is killed.
Result launch(Program const& program, Call const& call)
{
    TempFile in;
    TempFile out;
    TempFile err;
    Fd pipe_read;
    Fd pipe_write;
    Fd input;
    FileActions actions;
    auto const* const file = std::get_if<from::File>(&call.in);
    auto const* const pipe = std::get_if<from::OpenPipe>(&call.in);
    if (file != nullptr) {
        in.write(file->bytes);
        input.fd = open(in.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (input.fd < 0)
            throw system_error("open " + in.path, errno);
        actions.dup2(input.fd, 0);
    } else if (pipe != nullptr) {
        std::array<int, 2> ends{};
        if (pipe2(ends.data(), O_CLOEXEC) != 0)
            throw system_error("pipe2", errno);
        pipe_read.fd = ends[0];
        if (pipe->nonblocking && fcntl(ends[0], F_SETFL, O_NONBLOCK) != 0)
            throw system_error("fcntl", errno);
        pipe_write.fd = ends[1];
        actions.dup2(pipe_read.fd, 0);
    } else if (auto const* const path = std::get_if<from::Path>(&call.in)) {
        actions.open(0, path->path, path->write_only ? O_WRONLY : O_RDONLY);
    } else {
        actions.close(0);
    }
    bool const capture = std::holds_alternative<to::Capture>(call.out);
    if (capture)
        actions.open(1, out.path.c_str(), O_WRONLY | O_TRUNC);
    else if (auto const* const path = std::get_if<to::Path>(&call.out))
        actions.open(1, path->path, O_WRONLY | O_TRUNC);
    else
        actions.close(1);
    actions.open(2, err.path.c_str(), O_WRONLY | O_TRUNC);
    Attributes const attributes;

    std::string const limit =
        "ulimit -v " + std::to_string(call.address_space_kib) + " && exec \"$0\" \"$@\"";
    std::string const error = std::to_string(call.getrandom_error);
    std::string const descriptors = std::to_string(call.descriptors);
    std::vector<char*> argv;
    if (call.getrandom_error != 0 || call.descriptors != 0) {
        for (char const* arg :
             {self.c_str(), restrict_flag.data(), error.c_str(), descriptors.c_str()})
            argv.push_back(const_cast<char*>(arg));
    }
    if (call.address_space_kib != 0) {
        for (char const* arg : {"/bin/sh", "-c", limit.c_str()})
            argv.push_back(const_cast<char*>(arg));
    }
    for (char const* arg : tested::launcher)
        argv.push_back(const_cast<char*>(arg));
    argv.push_back(const_cast<char*>(tested::paths.at(program.index)));
    for (auto const& arg : call.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    check(
        posix_spawnp(&pid, argv[0], &actions.actions, &attributes.attributes, argv.data(), environ),
        "posix_spawnp");
    if (pipe != nullptr) {
        pipe_read.reset();
        if (pipe->nonblocking)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        feed(pipe_write.fd, pipe->bytes);
    }

    Result result;
    int wstatus = 0;
    rusage usage{};
    auto const start = std::chrono::steady_clock::now();
    auto const deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(run_limit_seconds()));
    for (;;) {
        pid_t const done = wait4(pid, &wstatus, WNOHANG, &usage);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            throw system_error("waitpid", errno);
        if (!result.timed_out && std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            result.timed_out = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.timed_out)
        std::cerr << program.name << " killed after " << seconds(result.seconds)
                  << ", at the limit of " << seconds(run_limit_seconds())
                  << " that guards against a hang\n";

    if (capture)
        result.out = out.read();
    result.err = err.read();
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.peak_kib = peak_kib(usage);
    if (file != nullptr) {
        auto const offset = lseek(input.fd, 0, SEEK_CUR);
        if (offset < 0)
            throw system_error("lseek", errno);
        auto const at = std::min(static_cast<std::size_t>(offset), file->bytes.size());
        result.unread = file->bytes.substr(at);
    }
    return result;
}

// Wine itself, not the program, failed: it could not reach its server, load
// the program, or its loader tripped over itself, or it ended without a
// word, which no program does when it fails. Such a launch is tried again;
// a wrong answer never is.
bool wine_failed(Result const& r)
{
    return r.status != 0 && (r.err.empty() || r.err.starts_with("wine: ") ||
                             r.err.find("wine client error") != std::string::npos ||
                             r.err.starts_with("Inconsistency detected by ld.so"));
}

class Setup : public testing::Environment {
  public:
    void SetUp() override
    {
        // A write to a pipe whose program has exited fails instead of ending
        // the test process.
        ASSERT_NE(std::signal(SIGPIPE, SIG_IGN), SIG_ERR);
        if (tested::wine) {
            // Wine's own messages would mix with the programs' error stream.
            ASSERT_EQ(setenv("WINEDEBUG", "-all", 1), 0);
            ASSERT_EQ(setenv("WINEPREFIX", tested::wine_prefix, 1), 0);
        }
    }
};

} // namespace

Result run(Program const& program, Call const& call)
{
    for (int attempt = 1;; ++attempt) {
        auto r = launch(program, call);
        if (!tested::wine || attempt == 5 || !wine_failed(r))
            return r;
        std::cerr << "wine start-up failure, retrying: " << r.err.substr(0, r.err.find('\n'))
                  << '\n';
    }
}

double run_limit_seconds()
{
    static double const limit = [] {
        constexpr double base = 120;
        double scale = 1;
        // A whole number, as CTest's own limit takes it (tests/CMakeLists.txt).
        if (char const* const value = std::getenv("TALLY_TEST_TIMEOUT_SCALE")) {
            std::string_view const digits(value);
            if (digits.empty() ||
                digits.find_first_not_of("0123456789") != std::string_view::npos ||
                digits.find_first_not_of('0') == std::string_view::npos || digits.size() > 6)
                throw std::invalid_argument(
                    std::string("TALLY_TEST_TIMEOUT_SCALE is not a whole number above 0: ") +
                    value);
            scale = std::stod(value);
        }
        return base * tested::time_factor * scale;
    }();
    return limit;
}

testing::AssertionResult finished(Result const& r)
{
    if (!r.timed_out)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "timed out: killed after " << seconds(r.seconds) << ", at the limit of "
           << seconds(run_limit_seconds()) << " (120 s, times " << tested::time_factor
           << " for how it starts, times TALLY_TEST_TIMEOUT_SCALE)";
}

Result run(Program const& program, std::string_view input)
{
    return run(program, Call{.in = from::File{input}});
}

long own_peak_kib()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        throw system_error("getrusage", errno);
    return peak_kib(usage);
}

bool windows()
{
    return tested::windows;
}

bool dynamically_linked(Program const& program)
{
    std::ifstream in(tested::paths.at(program.index), std::ios::binary);
    std::string const elf(std::istreambuf_iterator<char>(in), {});
    if (elf.size() < 64 || elf.compare(0, 4,
                                       "\x7f"
                                       "ELF") != 0)
        return false;
    bool const wide = elf[4] == 2;
    bool const big = elf[5] == 2;
    auto const field = [&](std::size_t at, std::size_t bytes) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < bytes && at + i < elf.size(); ++i) {
            auto const byte = static_cast<unsigned char>(elf[big ? at + i : at + bytes - 1 - i]);
            value = value << 8 | byte;
        }
        return static_cast<std::size_t>(value);
    };
    auto const headers = wide ? field(32, 8) : field(28, 4);
    auto const size = field(wide ? 54 : 42, 2);
    auto const count = field(wide ? 56 : 44, 2);
    constexpr std::size_t interpreter = 3;
    for (std::size_t i = 0; i < count; ++i)
        if (field(headers + i * size, 4) == interpreter)
            return true;
    return false;
}

bool can_deny_getrandom()
{
    return audit_arch != 0 && !tested::emulated && !tested::windows && !tested::wasi;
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

void expect_answers(Program const& program, std::vector<Case> const& cases, Call call)
{
    bool const from_file = std::holds_alternative<from::File>(call.in);
    if (!from_file && !std::holds_alternative<from::OpenPipe>(call.in))
        throw std::invalid_argument("cases are fed from a file or an open pipe");
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << "input: \"" << c.input << '"');
        if (from_file)
            call.in = from::File{c.input};
        else
            call.in = from::OpenPipe{c.input, std::get<from::OpenPipe>(call.in).nonblocking};
        auto const r = run(program, call);
        if (auto const done = finished(r); !done) {
            ADD_FAILURE() << program.name << ": " << done.message();
            return;
        }
        EXPECT_EQ(r.out, text(windows() && c.windows_out ? *c.windows_out : c.out));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        if (from_file && c.unread) {
            EXPECT_EQ(r.unread, *c.unread);
        }
    }
}

std::string read_error(Program const& program, int error)
{
    return text(std::string(program.name) +
                ": cannot read standard input: " + std::strerror(error) + '\n');
}

std::string write_error(Program const& program, int error)
{
    return text(std::string(program.name) +
                ": cannot write standard output: " + std::strerror(error) + '\n');
}

int main(int argc, char** argv)
{
    std::span<char*> const args(argv, static_cast<std::size_t>(argc));
    if (args.size() > 4 && args[1] == restrict_flag)
        restrict_and_exec(args);
    self = args[0];
    if (self.find('/') != std::string::npos)
        self = std::filesystem::absolute(self).string();
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new Setup);
    return RUN_ALL_TESTS();
}
