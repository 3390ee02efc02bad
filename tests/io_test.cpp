#include "run.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <string_view>

namespace {

struct Answer {
    char const* program;
    std::string_view name;
    std::string_view input;
    std::string_view out;
};

// One input per program and per form of its answer.
Answer const answers[] = {
    {HALVING_TALLY, "halving_tally", "5 10 7 7 7 7 7", "19"},
    {TIME_BUDGET, "time_budget", "2 10 100 50", "12 30"},
    {TIME_BUDGET, "time_budget", "0 21", "-1\n"},
    {SQUARE_SUM, "square_sum", "1 2 3", "14\n"},
};

TEST(EveryProgram, IgnoresArguments)
{
    for (auto const& a : answers) {
        SCOPED_TRACE(a.input);
        auto const r = run(a.program, {.input = a.input, .args = {"--help", "-n", "3", "0 0"}});
        EXPECT_EQ(r.out, text(a.out));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

TEST(EveryProgram, UnreadableInputFails)
{
    for (auto const& a : answers) {
        SCOPED_TRACE(a.name);
        auto const r = run(a.program, {.stdin_path = "/"});
        EXPECT_EQ(r.out, "");
        // Wine reports reading a directory as an invalid argument.
        EXPECT_EQ(r.err, read_error(a.name, windows() ? EINVAL : EISDIR));
        EXPECT_EQ(r.status, 1);
    }
}

TEST(EveryProgram, UnwritableOutputFails)
{
    for (auto const& a : answers) {
        SCOPED_TRACE(a.input);
        auto const r = run(a.program, {.input = a.input, .stdout_path = "/dev/full"});
        EXPECT_EQ(r.err, write_error(a.name, ENOSPC));
        EXPECT_EQ(r.status, 1);
    }
}

// Each program answers and exits once it has read the numbers it needs,
// without waiting for the end of an input that stays open, as a terminal's
// or another program's does.
struct Open {
    char const* program;
    std::string_view input;
    std::string_view out;
};

Open const open_inputs[] = {
    {HALVING_TALLY, "1 10 7 ", "10"},
    {HALVING_TALLY, "5 10 7 7 7 7 7\n", "19"},
    {HALVING_TALLY, "2\n10\n7\n8\n", "20"},
    {HALVING_TALLY, "0 10 ", "0"},
    {TIME_BUDGET, "1 20 1\n", "-1\n"},
    {TIME_BUDGET, "2 10 100 50 ", "12 30"},
    {TIME_BUDGET, "0 20\n", "0 0"},
    {SQUARE_SUM, "1 2 3\n", "14\n"},
    {SQUARE_SUM, "-3\n4\n0 ", "25\n"},
    // more numbers than the program needs
    {HALVING_TALLY, "3 10 1 2 3 4 5 ", "30"},
    {TIME_BUDGET, "2 10 100 50 60 70\n", "12 30"},
    {SQUARE_SUM, "1 2 3 4 5\n", "14\n"},
};

TEST(EveryProgram, AnswersWithoutWaitingForTheEndOfInput)
{
    for (auto const& o : open_inputs) {
        SCOPED_TRACE(o.input);
        auto const r = run(o.program, {.input = o.input, .keep_open = true});
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.out, text(o.out));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

// On Windows a Ctrl-Z byte ends text-mode input; elsewhere it is a character
// that does not start a number.
struct CtrlZ {
    char const* program;
    std::string_view input;
    std::string_view out;
    std::string_view windows_out;
};

CtrlZ const ctrl_z_inputs[] = {
    {HALVING_TALLY,
     "3 10 7\x1a"
     "7",
     "25", "17"},
    {TIME_BUDGET,
     "3 0 600\x1a"
     "5",
     "20 0", "0 0"},
    // a value never read and one that fails to read are both 0
    {SQUARE_SUM,
     "3 4\x1a"
     "5",
     "25\n", "25\n"},
};

TEST(EveryProgram, CtrlZ)
{
    for (auto const& z : ctrl_z_inputs) {
        SCOPED_TRACE(z.input);
        auto const r = run(z.program, z.input);
        EXPECT_EQ(r.out, text(windows() ? z.windows_out : z.out));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

} // namespace
