#include "programs.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

Program const& tally = tested::halving_tally;

TEST(HalvingTally, ChargingRules)
{
    expect_answers(tally, {
                              // first visit, then half, floored at 1
                              {"1 10 3", "10"},
                              {"5 10 7 7 7 7 7", "19"},
                              {"3 7 1 1 1", "11"},
                              {"6 3 1 1 1 1 1 1", "8"},
                              {"3 1 4 4 4", "3"},
                              {"2 2147483647 5 5", "3221225470"},
                              // distinct keys are charged independently
                              {"4 6 1 2 1 2", "18"},
                              {"4 8 0 0 -1 0", "22"},
                              {"3 8 -2147483648 2147483647 -2147483648", "20"},
                              // a stored 0 counts as never seen
                              {"3 0 5 5 5", "0"},
                              // a negative charge halves to 1
                              {"3 -4 9 9 9", "-2"},
                              {"2 -1 3 3", "0"},
                              {"3 -2147483648 1 1 1", "-2147483646"},
                              // the first cost keeps its low 32 bits
                              {"2 4294967296 1 1", "0"},
                              {"2 4294967297 1 1", "2"},
                              {"2 2147483648 1 1", "-2147483647"},
                              {"2 -4294967296 1 1", "0"},
                              {"2 -9223372036854775808 1 1", "0"},
                              {"3 9223372036854775807 1 1 2", "-1"},
                          });
}

// Keys at the edges of their range share no slot with each other or with 0.
TEST(HalvingTally, KeysAtTheLimits)
{
    expect_answers(tally,
                   {
                       {"6 8 0 -2147483648 2147483647 0 -2147483648 2147483647", "36"},
                       {"4 8 2147483647 -1 -2147483648 1", "32"},
                       {"4 8 0 0 0 0", "15"},
                       {"4 2147483647 -2147483648 -2147483648 2147483647 2147483647", "6442450940"},
                   });
}

// Enough distinct keys to make the table grow many times; every key must still
// be found afterwards, whether keys differ only in their high bits or run in
// sequence across the sign.
TEST(HalvingTally, TableGrowth)
{
    constexpr std::uint32_t distinct = 65536;
    std::string high = std::to_string(3 * distinct) + " 8";
    std::string sequential = std::to_string(2 * distinct) + " 4";
    for (int pass = 0; pass < 3; ++pass)
        for (std::uint32_t i = 0; i < distinct; ++i)
            high += ' ' + std::to_string(static_cast<std::int32_t>(i << 16));
    for (int pass = 0; pass < 2; ++pass)
        for (std::int32_t i = -32768; i < 32768; ++i)
            sequential += ' ' + std::to_string(i);
    expect_answers(tally, {
                              {high, std::to_string(14 * distinct)},
                              {sequential, std::to_string(6 * distinct)},
                          });
}

// A table that outgrows the memory the program may have ends the run with an
// error line, not a crash, and without a total. A WebAssembly module's limit
// is its own, built in: there the test runs one of 64 MB.
TEST(HalvingTally, OutOfMemory)
{
    if ((!tested::launcher.empty() && !tested::wasi) || tested::sanitized)
        GTEST_SKIP() << "the address-space limit is for native programs without AddressSanitizer";
    auto const& program = tested::out_of_memory_tally;
    Call limited{};
    if (!tested::wasi)
        limited.address_space_kib = 16384;
    // 16 MiB are plenty for the program and a small table...
    expect_answers(program, {{"3 10 7 7 8", "25"}}, limited);
    // ...but not for the 16 MiB table of four million keys, even where a
    // batch of keys stays small (on a 32-bit system), nor 64 MB for the
    // 32 MB table of eight million keys, which grows from one of 16 MB.
    int const count = tested::wasi ? 8000000 : 4000000;
    std::string keys = std::to_string(count) + " 5";
    for (int i = 0; i < count; ++i)
        keys += ' ' + std::to_string(i);
    auto call = limited;
    call.in = from::File{keys};
    auto const r = run(program, call);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "halving_tally: out of memory\n");
    EXPECT_EQ(r.status, 1);
}

// The hash's seed needs nothing of the system that a sandbox may deny: the
// program answers where getrandom fails...
constexpr char const* no_denial =
    "getrandom can be denied only to programs that the tests start natively on Linux, or "
    "through qemu; a WASI host such as Node needs it itself";

TEST(HalvingTally, NoEntropyNeeded)
{
    if (!can_deny_getrandom())
        GTEST_SKIP() << no_denial;
    expect_answers(tally, {{"5 10 7 7 7 7 7", "19"}, {"4 6 1 2 1 2", "18"}},
                   {.getrandom_error = EPERM});
}

// ...and where getrandom is not there at all and no descriptor is left to
// open a random device with.
TEST(HalvingTally, NoEntropyNorDescriptorsNeeded)
{
    if (!can_deny_getrandom())
        GTEST_SKIP() << no_denial;
    // A dynamic linker needs descriptors to open the libraries with, so
    // only a static program started directly, or by qemu, which keeps the
    // program's file open besides the standard three, can be left none.
    bool const qemu =
        !tested::launcher.empty() &&
        std::string_view(tested::launcher[0]).find("/qemu-") != std::string_view::npos;
    if (dynamically_linked(tally) || (!tested::launcher.empty() && !qemu))
        GTEST_SKIP() << "a dynamically linked program or launcher needs descriptors to start";
    expect_answers(tally, {{"5 10 7 7 7 7 7", "19"}, {"4 6 1 2 1 2", "18"}},
                   {.getrandom_error = ENOSYS, .descriptors = qemu ? 4 : 3});
}

TEST(HalvingTally, CountsOfZeroAndBelow)
{
    expect_answers(tally, {
                              {"0 10 7", "0"},
                              {"-5 10 7", "0"},
                              {"-9223372036854775808 3 1", "0"},
                              {"-99999999999999999999 10 1", "0"},
                          });
}

TEST(HalvingTally, ShortInput)
{
    expect_answers(tally, {
                              {"", "0"},
                              {" \n\t\r\n", "0"},
                              {"1", "0"},
                              {"2 5", "7"},
                              {"3 10", "17"},
                              {"5 10 7", "19"},
                              {"5 10 7 ", "19"},
                          });
}

TEST(HalvingTally, MalformedInput)
{
    expect_answers(tally, {
                              // a token that is not a number is key 0, and so are all after it
                              {"3 10 abc", "17"},
                              {"3 10 12abc 12", "25"},
                              {"4 10 1 x 1 1", "27"},
                              {"2 10 7.5 7", "20"},
                              {"2 10 7 -", "20"},
                              {"abc 10 1", "0"},
                              {"3 x 1 1 1", "0"},
                              // out of range keys read as the nearest limit, again and again
                              {"3 10 2147483647 2147483648 2147483647", "17"},
                              {"3 10 -2147483648 -2147483649 -2147483648", "17"},
                              {"3 10 5 99999999999 5", "25"},
                              {"3 99999999999999999999 1 1 1", "1"},
                              {"3 -99999999999999999999 1 1 1", "0"},
                              // signs, white space and trailing input
                              {"+3 +10 +7", "17"},
                              {"-0 10 1", "0"},
                              {"3\r\n10\r\n7\r\n7\r\n7\r\n", "17"},
                              {"\v3\f10\t7\n7 7", "17"},
                              {"1 10 7 garbage", "10"},
                          });
}

TEST(HalvingTally, HugeCountsAnsweredAtOnce)
{
    expect_answers(tally, {
                              {"9223372036854775807 10", "-9223372036854775795"},
                              {"9223372036854775807 10 7 8 9", "-9223372036854775777"},
                              {"9223372036854775807 0 1 2", "0"},
                              {"9223372036854775807 -5", "9223372036854775801"},
                              {"99999999999999999999 3 1 2", "0"},
                              {"4611686018427387904 2147483647 1 x", "4611686024869838782"},
                          });
}

// A table is sized ahead of its keys only as far as the keys held bound it:
// however large the count, a handful of keys, or a batch of new keys after
// which the input ends, keep the memory of a small table.
TEST(HalvingTally, FewKeysStaySmall)
{
    if (!tested::launcher.empty() || tested::sanitized)
        GTEST_SKIP() << "the peak memory is the program's own only where it runs natively, "
                        "without AddressSanitizer";
    std::string batch;
    for (int i = 0; i < 65536; ++i)
        batch += ' ' + std::to_string(i * 7 - 200000);
    batch += '\n';
    struct Input {
        std::string input;
        std::string_view out;
    };
    std::vector<Input> const inputs{
        {"1000000000000 5 1 2 3 4 5 6 7 8", "1000000000033"},
        {"10000000 5" + batch, "10262145"},
        {"1000000000000 5" + batch, "1000000262145"},
    };
    constexpr long most_kib = 10L * 1024;
    if (own_peak_kib() >= most_kib)
        GTEST_SKIP() << "this test process has had 10 MB itself, which a program that it starts "
                        "counts as its own: run the test alone, as ctest does";
    for (auto const& [input, out] : inputs) {
        SCOPED_TRACE(testing::Message() << "input: " << input.substr(0, 40));
        auto const r = run(tally, input);
        EXPECT_EQ(r.out, out);
        EXPECT_EQ(r.status, 0);
        EXPECT_GT(r.peak_kib, 0);
        EXPECT_LT(r.peak_kib, most_kib);
    }
}

// Nor does a count far above the keys that follow: a million distinct keys
// under a larger count peak at no more than four times what they take under
// their true count, batch buffers included. The counts are as wide as each
// other, so that one input serves them all and the test process, whose
// pages a program that it starts counts as its own, stays below the
// program's peak.
TEST(HalvingTally, CountsAboveTheKeysStaySmall)
{
    if (!tested::launcher.empty() || tested::sanitized)
        GTEST_SKIP() << "the peak memory is the program's own only where it runs natively, "
                        "without AddressSanitizer";
    constexpr int keys = 1000000;
    std::string input = " 1000000 1000000000";
    input.reserve(std::size_t{8} * keys);
    for (int i = 0; i < keys; ++i)
        input += '\n' + std::to_string(i);
    input += '\n';
    auto const run_with = [&input](std::string_view count) {
        input.replace(0, count.size(), count);
        return run(tally, Call{.in = from::File{input}});
    };
    auto const exact = run_with(" 1000000");
    ASSERT_EQ(exact.out, "1000000000000000");
    if (own_peak_kib() >= exact.peak_kib)
        GTEST_SKIP() << "this test process has had as much memory as the program, "
                     << own_peak_kib()
                     << " KiB, which the program counts as its own: run the "
                        "test alone, as ctest does";
    struct Count {
        std::string_view count;
        std::string_view out;
    };
    for (auto const& [count, out] : {
             // the table of the keys held, sized ahead four times over
             Count{" 4000000", "1000001002999958"},
             Count{"12800000", "1000001011799958"},
         }) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        auto const r = run_with(count);
        EXPECT_EQ(r.out, out);
        EXPECT_EQ(r.status, 0);
        EXPECT_LE(r.peak_kib, 4 * exact.peak_kib);
    }
}

} // namespace
