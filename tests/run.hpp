#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Call {
    std::string_view input{};
    std::vector<std::string> args{};
    // A path opened as standard input in place of `input`.
    char const* stdin_path = nullptr;
    // A path opened as standard output; `out` then stays empty.
    char const* stdout_path = nullptr;
};

struct Result {
    std::string out;
    std::string err;
    // The exit status, or 128 plus the signal that ended the process.
    int status = -1;
};

// Runs a program as a process and returns its exact output bytes and status.
Result run(char const* program, Call const& call);
Result run(char const* program, std::string_view input);

struct Case {
    std::string_view input{};
    std::string_view out;
};

// Expects each input to print exactly its output, with a silent error stream
// and exit status 0.
void expect_answers(char const* program, std::vector<Case> const& cases);

// The line a program writes when standard input cannot be read or standard
// output cannot be written.
std::string read_error(std::string_view program, int error);
std::string write_error(std::string_view program, int error);
