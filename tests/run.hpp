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
    // Feed `input` through a pipe that stays open until the program exits, as
    // a terminal or a program that waits for the answer would.
    bool keep_open = false;
};

struct Result {
    std::string out;
    std::string err;
    // The exit status, or 128 plus the signal that ended the process.
    int status = -1;
    // The program had not exited after a generous time and was killed.
    bool timed_out = false;
};

// Runs a program as a process and returns its exact output bytes and status.
Result run(char const* program, Call const& call);
Result run(char const* program, std::string_view input);

// Text as the tested programs write it: Windows programs end each line with
// a carriage return and a line feed.
std::string text(std::string_view lines);

// True when the tested programs are Windows programs.
bool windows();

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
