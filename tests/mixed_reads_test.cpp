// std::cin >> mixed with getchar, scanf, fread and ungetc on one standard
// input (tests/mixed_reads.cpp): built with the programs' std::cin it reads
// what the standard library's own reads, each byte once and in order.
#include "programs.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

bool built(Program const& helper)
{
    std::string const path = tested::paths.at(helper.index);
    return !path.empty() && std::filesystem::exists(path);
}

// Numbers, signs, overflows, letters and white space; long inputs cross
// the blocks that stdio reads at every kind of place.
std::vector<std::string> inputs()
{
    std::vector<std::string> out = {
        "12 34 56 rest",
        "",
        "1",
        "-5 +6 x 7y 99999999999999999999 -2147483649 2147483648 \t\n 0012 ++3 -",
        "9223372036854775807 9223372036854775808 -9223372036854775808 abc def 1 2 3 4 5 6",
    };
    std::uint32_t seed = 12345;
    auto const draw = [&seed] {
        seed = seed * 1664525 + 1013904223;
        return seed >> 8;
    };
    std::array<char const*, 9> const words = {" ", "  ", "\n", "-", "+", "x", "rest", "0", "\t"};
    for (std::size_t size : {std::size_t{5000}, std::size_t{70000}, std::size_t{200000}}) {
        std::string text;
        while (text.size() < size) {
            auto const r = draw();
            if (r % 4 == 0)
                text += words.at(r / 4 % words.size());
            else
                text += std::to_string(r % 100000000 * (r % 3 == 0 ? 1000000 : 1)) + ' ';
        }
        out.push_back(text);
    }
    return out;
}

TEST(MixedReads, ReadEachByteOnceAndInOrder)
{
    if (!built(tested::mixed_reads))
        GTEST_SKIP() << "these programs read std::cin as the standard library does";
    for (auto const& input : inputs()) {
        SCOPED_TRACE(input.substr(0, 40));
        auto const expected = run(tested::mixed_reads_standard, input);
        auto const got = run(tested::mixed_reads, input);
        EXPECT_EQ(got.status, 0);
        EXPECT_EQ(got.err, "");
        EXPECT_EQ(got.out, expected.out);
        EXPECT_EQ(got.unread, expected.unread);
    }
}

// The same test fails on a std::cin that takes a byte of stdin too many, or
// leaves one to be read again.
TEST(MixedReads, PlantedFaultsFail)
{
    if (!built(tested::mixed_reads))
        GTEST_SKIP() << "these programs read std::cin as the standard library does";
    for (auto const& faulty : {tested::mixed_reads_skips, tested::mixed_reads_repeats}) {
        SCOPED_TRACE(tested::paths.at(faulty.index));
        bool caught = false;
        for (auto const& input : inputs())
            caught =
                caught || run(faulty, input).out != run(tested::mixed_reads_standard, input).out;
        EXPECT_TRUE(caught);
    }
}

} // namespace
