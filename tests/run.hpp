#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A program under test; where it is and how it starts is the build's
// business (programs.hpp).
struct Program {
    char const* name;
    std::size_t index;
};

struct Call {
    std::string_view input{};
    std::vector<std::string> args{};
    // A path opened as standard input in place of `input`.
    char const* stdin_path = nullptr;
    // A path opened as standard output; `out` then stays empty.
    char const* stdout_path = nullptr;
    // Start the program with no standard input, or no standard output.
    bool close_stdin = false;
    bool close_stdout = false;
    // Feed `input` through a pipe that stays open until the program exits, as
    // a terminal or a program that waits for the answer would.
    bool keep_open = false;
    // Return in `unread` what a later reader of the file that fed `input`
    // finds after the program has exited.
    bool report_unread = false;
    // Limit the program's address space to this many KiB; 0 for no limit.
    std::size_t address_space_kib = 0;
};

struct Result {
    std::string out;
    std::string err;
    // The exit status, or 128 plus the signal that ended the process.
    int status = -1;
    // The program had not exited after a generous time and was killed.
    bool timed_out = false;
    // With `report_unread`: the input from the file's offset on.
    std::string unread;
};

// Runs a program as a process and returns its exact output bytes and status.
Result run(Program const& program, Call const& call);
Result run(Program const& program, std::string_view input);

// Text as the tested programs write it: Windows programs end each line with
// a carriage return and a line feed.
std::string text(std::string_view lines);

// True when the tested programs are Windows programs.
bool windows();

struct Case {
    std::string_view input{};
    std::string_view out;
    // The answer of a Windows program, where it differs.
    std::optional<std::string_view> windows_out{};
    // With `report_unread`: what is left of the input after the program.
    std::optional<std::string_view> unread{};
};

// Expects each input, given as `call` gives it, to print exactly its output,
// with a silent error stream and exit status 0. Stops at the first program
// that has to be killed.
void expect_answers(Program const& program, std::vector<Case> const& cases, Call call = {});

// The line a program writes when standard input cannot be read or standard
// output cannot be written.
std::string read_error(Program const& program, int error);
std::string write_error(Program const& program, int error);
