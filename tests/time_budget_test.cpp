#include "run.hpp"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

char const* const budget = TIME_BUDGET;

TEST(TimeBudget, BudgetBoundary)
{
    expect_answers(budget, {
                               {"0 20", "0 0"},
                               {"1 19 90", "0 0"},
                               {"1 20 1", "-1\n"},
                               {"1 19 91", "-1\n"},
                               {"0 21", "-1\n"},
                               {"0 0", "30 0"},
                               {"2 10 100 50", "12 30"},
                               {"1 19 59", "0 31"},
                               {"4 0 1 2 3 3", "29 51"},
                           });
}

TEST(TimeBudget, NegativeAndWrappingTotals)
{
    expect_answers(budget, {
                               {"1 0 -60", "31 0"},
                               {"1 0 -1801", "60 1"},
                               {"1 0 9223372036854775807", "-1\n"},
                               {"1 0 -9223372036854775807", "-153722867280912900 -9"},
                               {"1 0 -9223372036854775808", "-153722867280912900 -8"},
                               {"2 0 9223372036854775807 9223372036854775807", "30 2"},
                               {"0 99999999999999999999", "31 30"},
                               {"0 -99999999999999999999", "30 0"},
                               {"2 0 600 99999999999999999999", "-153722867280912910 -7"},
                           });
}

TEST(TimeBudget, CountsOfZeroAndBelow)
{
    expect_answers(budget, {
                               {"-5 3", "25 30"},
                               {"0 3 600", "25 30"},
                               {"-9223372036854775808 0 5000", "30 0"},
                           });
}

TEST(TimeBudget, ShortAndMalformedInput)
{
    expect_answers(budget, {
                               {"", "30 0"},
                               {"5", "30 0"},
                               {"3 0 600", "0 0"},
                               {"3 0 600\n", "0 0"},
                               {"3 0 700 x", "18 20"},
                               {"2 0 100 x 5000", "28 20"},
                               {"x 5", "30 0"},
                               {"3 x 100", "30 0"},
                               {"1 20 -0", "0 0"},
                               {"2 +10 +100 +50", "12 30"},
                               {"3 1 1 1 2 2", "28 26"},
                               {"2\r\n10\r\n100\r\n50\r\n", "12 30"},
                           });
}

TEST(TimeBudget, HugeCountsAnsweredAtOnce)
{
    expect_answers(budget, {
                               {"9223372036854775807 0 1", "-1\n"},
                               {"9223372036854775807 0 0", "30 0"},
                               {"9223372036854775807 0 -1", "-153722867280912900 -9"},
                               {"99999999999999999999 1 2", "30 0"},
                           });
}

TEST(TimeBudget, IgnoresArguments)
{
    auto const r = run(budget, {.input = "2 10 100 50", .args = {"-h", "0 0"}});
    EXPECT_EQ(r.out, "12 30");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST(TimeBudget, UnreadableInputFails)
{
    auto const r = run(budget, {.stdin_path = "/"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, read_error("time_budget", EISDIR));
    EXPECT_EQ(r.status, 1);
}

TEST(TimeBudget, UnwritableOutputFails)
{
    for (auto const* input : {"2 10 100 50", "0 21"}) {
        SCOPED_TRACE(input);
        auto const r = run(budget, {.input = input, .stdout_path = "/dev/full"});
        EXPECT_EQ(r.err, write_error("time_budget", ENOSPC));
        EXPECT_EQ(r.status, 1);
    }
}

} // namespace
