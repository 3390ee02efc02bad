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
        EXPECT_EQ(r.out, a.out);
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
        EXPECT_EQ(r.err, read_error(a.name, EISDIR));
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

} // namespace
