#include "programs.hpp"

#include <gtest/gtest.h>

namespace {

Program const& squares = tested::square_sum;

TEST(SquareSum, Sums)
{
    expect_answers(squares, {
                                {"1 2 3", "14\n"},
                                {"-3 4 0", "25\n"},
                                {"0 0 0", "0\n"},
                                {"+1 +2 -3", "14\n"},
                                {"1 2 3 4", "14\n"},
                            });
}

TEST(SquareSum, WrapsAtEveryStep)
{
    expect_answers(squares, {
                                {"65536 0 0", "0\n"},
                                {"2147483647 0 0", "1\n"},
                                {"65535 0 0", "-131071\n"},
                                {"46341 0 0", "-2147479015\n"},
                                {"-2147483648 0 0", "0\n"},
                                {"46340 46340 0", "-176096\n"},
                                {"65535 65535 65535", "-393213\n"},
                            });
}

TEST(SquareSum, SpreadOverLines)
{
    expect_answers(squares, {
                                {"1\n2\n\n3\n", "14\n"},
                                {"\t1\r\n 2 \v3", "14\n"},
                            });
}

TEST(SquareSum, ShortAndMalformedInput)
{
    expect_answers(squares, {
                                {"", "0\n"},
                                {"3", "9\n"},
                                {"3 4", "25\n"},
                                // after a failed read no later value is read
                                {"0 0 x", "0\n"},
                                {"x 5 5", "0\n"},
                                {"12abc 1 1", "144\n"},
                                {"0 0 2147483648", "1\n"},
                                {"3 -2147483649 5", "9\n"},
                                {"99999999999 5 5", "1\n"},
                            });
}

} // namespace
