#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A program under test; where it is and how it starts is the build's
// business (programs.hpp).
struct Program {
    char const* name;
    std::size_t index;
};

// Where a program's standard input comes from.
namespace from {
// These bytes, in a file that the test keeps open, so that it sees where
// the program left the file's offset (Result::unread).
struct File {
    std::string_view bytes;
};
// These bytes, through a pipe that stays open until the program exits, as a
// terminal's or a waiting program's does.
struct OpenPipe {
    std::string_view bytes;
    // Non-blocking, as a Node process leaves the pipe that it reads, and
    // written only a moment after the program has started, so that its
    // first read most likely finds it empty.
    bool nonblocking = false;
};
// The file or device at this path, opened for reading, or else only for
// writing, which no read gets past.
struct Path {
    char const* path;
    bool write_only = false;
};
// Nothing: standard input is closed.
struct Closed {};
} // namespace from

// Where its standard output goes.
namespace to {
// Into Result::out.
struct Capture {};
// Into the file or device at this path.
struct Path {
    char const* path;
};
// Nowhere: standard output is closed.
struct Closed {};
} // namespace to

struct Call {
    std::variant<from::File, from::OpenPipe, from::Path, from::Closed> in{};
    std::variant<to::Capture, to::Path, to::Closed> out{};
    std::vector<std::string> args{};
    // Limit the program's address space to this many KiB; 0 for no limit.
    std::size_t address_space_kib = 0;
    // Make every getrandom call fail with this error number; 0 to leave it
    // be. Only where the tests run natively on Linux (can_deny_getrandom).
    int getrandom_error = 0;
    // Let the program's process hold at most this many open descriptors; 0
    // for no limit.
    int descriptors = 0;
};

struct Result {
    std::string out;
    std::string err;
    // The exit status, or 128 plus the signal that ended the process.
    int status = -1;
    // The program had not exited by run_limit_seconds() and was killed.
    bool timed_out = false;
    // How long the program ran, in seconds of wall time.
    double seconds = 0;
    // With input from a file: the input from the file's offset on.
    std::string unread;
    // The peak resident memory of the process started, in KiB, as wait4
    // reports it: the launcher's, where there is one. Never below what
    // own_peak_kib() was when it started.
    long peak_kib = 0;
};

// The test process's own peak resident memory, in KiB. A program started
// shares the test process's pages until it runs (posix_spawn starts it as
// vfork does), so that its own peak counts them too.
long own_peak_kib();

// How long a program may run before it is taken to hang and killed: far
// more than any honest run takes, even on a loaded machine under an
// emulator. It is a base time, times the launcher's factor that the build
// sets (qemu, Wine and a WASI host are slower than a native start), times
// TALLY_TEST_TIMEOUT_SCALE from the environment, if set.
double run_limit_seconds();

// Success when the program exited; otherwise a failure that says it was
// killed at the time limit, with the limit and the time it ran.
testing::AssertionResult finished(Result const& r);

// Runs a program as a process and returns its exact output bytes and status.
Result run(Program const& program, Call const& call);
Result run(Program const& program, std::string_view input);

// Text as the tested programs write it: Windows programs end each line with
// a carriage return and a line feed.
std::string text(std::string_view lines);

// True when the tested programs are Windows programs.
bool windows();

// True when a call can make getrandom fail: the tests run natively on a
// Linux system whose system calls they know, and the programs are neither
// Windows programs nor WebAssembly modules (a guest under qemu cannot set a
// seccomp filter, and a WASI host needs getrandom itself).
bool can_deny_getrandom();

// True when the program is an ELF file that names a dynamic linker, which
// opens its libraries before the program's own code runs.
bool dynamically_linked(Program const& program);

struct Case {
    std::string_view input{};
    std::string_view out;
    // The answer of a Windows program, where it differs.
    std::optional<std::string_view> windows_out{};
    // With input from a file: what is left of it after the program.
    std::optional<std::string_view> unread{};
};

// Expects each input, fed as `call` feeds its own (from a file or an open
// pipe), to print exactly its output, with a silent error stream and exit
// status 0. Stops at the first program that has to be killed.
void expect_answers(Program const& program, std::vector<Case> const& cases, Call call = {});

// The line a program writes when standard input cannot be read or standard
// output cannot be written.
std::string read_error(Program const& program, int error);
std::string write_error(Program const& program, int error);
