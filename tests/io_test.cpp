#include "programs.hpp"

#include <cerrno>
#include <cstddef>
#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Sample {
    Program const& program;
    std::vector<Case> cases;
};

// One input per program and per form of its answer.
std::vector<Sample> const answers = {
    {tested::halving_tally, {{"5 10 7 7 7 7 7", "19"}}},
    {tested::time_budget, {{"2 10 100 50", "12 30"}, {"0 21", "-1\n"}}},
    {tested::square_sum, {{"1 2 3", "14\n"}}},
};

TEST(EveryProgram, IgnoresArguments)
{
    for (auto const& s : answers)
        expect_answers(s.program, s.cases, {.args = {"--help", "-n", "3", "0 0"}});
}

// A WASI runtime such as Node opens a closed standard stream on /dev/null at
// start; the runner learns of it from the program's command, which the suite
// does not start (tests/wasi-rows.py runs these cases through it).
constexpr char const* node_streams = "the runner started alone cannot see a closed stream";

TEST(EveryProgram, UnreadableInputFails)
{
    for (auto const& program : tested::all) {
        SCOPED_TRACE(program.name);
        auto const r = run(program, {.in = from::Path{"/"}});
        EXPECT_EQ(r.out, "");
        // Wine reports reading a directory as an invalid argument.
        EXPECT_EQ(r.err, read_error(program, windows() ? EINVAL : EISDIR));
        EXPECT_EQ(r.status, 1);
    }
}

// A read error that Node's WASI passes on too, to the stream buffer of the
// WebAssembly modules' std::cin.
TEST(EveryProgram, WriteOnlyInputFails)
{
    if (windows())
        GTEST_SKIP() << "Linux's error for reading a descriptor opened only for writing";
    for (auto const& program : tested::all) {
        SCOPED_TRACE(program.name);
        auto const r = run(program, {.in = from::Path{"/dev/null", true}});
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, read_error(program, EBADF));
        EXPECT_EQ(r.status, 1);
    }
}

TEST(EveryProgram, ClosedInputFails)
{
    if (tested::wasi)
        GTEST_SKIP() << node_streams;
    for (auto const& program : tested::all) {
        SCOPED_TRACE(program.name);
        auto const r = run(program, {.in = from::Closed{}});
        EXPECT_EQ(r.out, "");
        // Wine reports reading a missing standard input as an invalid
        // argument too.
        EXPECT_EQ(r.err, read_error(program, windows() ? EINVAL : EBADF));
        EXPECT_EQ(r.status, 1);
    }
}

TEST(EveryProgram, UnwritableOutputFails)
{
    for (auto const& s : answers) {
        for (auto const& c : s.cases) {
            SCOPED_TRACE(c.input);
            auto const full =
                run(s.program, {.in = from::File{c.input}, .out = to::Path{"/dev/full"}});
            EXPECT_EQ(full.err, write_error(s.program, ENOSPC));
            EXPECT_EQ(full.status, 1);
        }
    }
}

TEST(EveryProgram, ClosedOutputFails)
{
    if (tested::wasi)
        GTEST_SKIP() << node_streams;
    for (auto const& s : answers) {
        for (auto const& c : s.cases) {
            SCOPED_TRACE(c.input);
            auto const closed = run(s.program, {.in = from::File{c.input}, .out = to::Closed{}});
            EXPECT_EQ(closed.err, write_error(s.program, EBADF));
            EXPECT_EQ(closed.status, 1);
        }
    }
}

// Each program answers and exits once it has read the numbers it needs,
// without waiting for the end of an input that stays open, as a terminal's
// or another program's does.
TEST(EveryProgram, AnswersWithoutWaitingForTheEndOfInput)
{
    Call const open{.in = from::OpenPipe{}};
    expect_answers(tested::halving_tally,
                   {
                       {"1 10 7 ", "10"},
                       {"5 10 7 7 7 7 7\n", "19"},
                       {"2\n10\n7\n8\n", "20"},
                       {"0 10 ", "0"},
                       // more numbers than it needs
                       {"3 10 1 2 3 4 5 ", "30"},
                   },
                   open);
    expect_answers(tested::time_budget,
                   {
                       {"1 20 1\n", "-1\n"},
                       {"2 10 100 50 ", "12 30"},
                       {"0 20\n", "0 0"},
                       {"2 10 100 50 60 70\n", "12 30"},
                   },
                   open);
    expect_answers(tested::square_sum,
                   {
                       {"1 2 3\n", "14\n"},
                       {"-3\n4\n0 ", "25\n"},
                       {"1 2 3 4 5\n", "14\n"},
                   },
                   open);
}

// A standard input that another program left non-blocking, as Node leaves
// the pipe that it reads: the programs wait for input and read again.
TEST(EveryProgram, WaitsOnANonBlockingPipe)
{
    if (!tested::waits_for_input)
        GTEST_SKIP() << "these programs read std::cin as the standard library does";
    Call const nonblocking{.in = from::OpenPipe{.bytes = {}, .nonblocking = true}};
    expect_answers(tested::halving_tally, {{"5 10 7 7 7 7 7\n", "19"}}, nonblocking);
    expect_answers(tested::square_sum, {{"1 2 3\n", "14\n"}}, nonblocking);
}

// Numbers that a block of the read-ahead (4 KiB, or the 64 KiB of the
// programs' own std::cin) ends in, at every place.
TEST(EveryProgram, ReadsNumbersAcrossTheReadAhead)
{
    for (std::size_t block : {std::size_t{4096}, std::size_t{65536}}) {
        for (std::size_t before = 1; before <= 12; ++before) {
            auto const input = std::string(block - before, ' ') + "-000000000012 1 2 3";
            SCOPED_TRACE(std::to_string(block) + " less " + std::to_string(before));
            expect_answers(tested::square_sum, {{input, "149\n", {}, " 3"}});
            expect_answers(tested::halving_tally, {{"2 10" + input, "20", {}, " 2 3"}});
            expect_answers(tested::time_budget, {{"2 0" + input, "30 11", {}, " 2 3"}});
        }
    }
}

// On Windows a Ctrl-Z byte ends text-mode input; elsewhere it is a character
// that does not start a number.
TEST(EveryProgram, CtrlZ)
{
    expect_answers(tested::halving_tally, {{"3 10 7\x1a"
                                            "7",
                                            "25", "17"}});
    expect_answers(tested::time_budget, {{"3 0 600\x1a"
                                          "5",
                                          "20 0", "0 0"}});
    // a value never read and one that fails to read are both 0
    expect_answers(tested::square_sum, {{"3 4\x1a"
                                         "5",
                                         "25\n"}});
}

// A file given as standard input is left just after the last character that
// the program read: the one that ended its last number, or that stopped a
// failed read, is still there for whoever reads the file next. On Windows
// the file is a text file with CR LF line ends: reading ahead in text mode,
// the C runtime counts every line end as those two bytes.
void expect_rest(Program const& program, std::vector<Case> const& cases)
{
    std::deque<std::string> texts;
    std::vector<Case> files;
    for (auto const& c : cases) {
        auto const& input = texts.emplace_back(text(c.input));
        auto const& unread = texts.emplace_back(text(*c.unread));
        files.push_back({input, c.out, c.windows_out, unread});
    }
    expect_answers(program, files);
}

TEST(EveryProgram, LeavesTheRestOfAFileUnread)
{
    // Longer than any read-ahead buffer (the WebAssembly modules' is 64 KiB),
    // so that the rest starts in a later block than the first.
    std::string long_tally = "40000 10";
    std::string long_budget = "40000 0";
    for (int i = 0; i < 40000; ++i) {
        long_tally += i % 10 == 0 ? "\n1" : " 1";
        long_budget += i % 10 == 0 ? "\n0" : " 0";
    }
    long_tally += "\nrest";
    long_budget += "\nrest";
    // Lines so short that most of the read-ahead is line ends: on Windows
    // 6143 bytes, whose first block of 4095 ends in a carriage return.
    std::string short_lines;
    for (int i = 0; i < 2046; ++i)
        short_lines += "\nx";
    auto const short_budget = "1 1 2" + short_lines;

    expect_rest(tested::halving_tally, {
                                           {"2 10 7 7 rest\n", "15", {}, " rest\n"},
                                           {"1 10 7\n8 9\n", "10", {}, "\n8 9\n"},
                                           {"0\n10\n7 8", "0", {}, "\n7 8"},
                                           {long_tally, "40014", {}, "\nrest"},
                                           // after a failed read
                                           {"3 10 7 x 8", "25", {}, "x 8"},
                                           {"1 10 12abc\n", "10", {}, "abc\n"},
                                           {"x 10", "0", {}, "x 10"},
                                           // input that ends early
                                           {"3 10 7", "17", {}, ""},
                                           {"3 10 7 \n", "17", {}, ""},
                                       });
    expect_rest(tested::time_budget, {
                                         {"2 10 100 50 60 70\n", "12 30", {}, " 60 70\n"},
                                         {"0 20\n5\n", "0 0", {}, "\n5\n"},
                                         {"1\n20\n1\nrest", "-1\n", {}, "\nrest"},
                                         {long_budget, "30 0", {}, "\nrest"},
                                         {short_budget, "28 28", {}, short_lines},
                                         // a Ctrl-Z ends the input on Windows
                                         {"1 1 2 rest\x1amore\n", "28 28", {}, " rest\x1amore\n"},
                                         {"3 0 600\x1a"
                                          "5",
                                          "20 0", "0 0",
                                          "\x1a"
                                          "5"},
                                         // after a failed read
                                         {"3 0 600 x 5\n", "20 0", {}, "x 5\n"},
                                         // input that ends early
                                         {"3 0 600", "0 0", {}, ""},
                                         {"3 0 600\n\n", "0 0", {}, ""},
                                     });
    expect_rest(tested::square_sum, {
                                        {"1 2 3 4 5\n", "14\n", {}, " 4 5\n"},
                                        {"1\n2\n3\n", "14\n", {}, "\n"},
                                        // after a failed read
                                        {"1 x 3\n", "1\n", {}, "x 3\n"},
                                        // input that ends early
                                        {"3 4", "25\n", {}, ""},
                                    });
}

// A file given as standard input, with a Ctrl-Z after the last character
// read, is left just before that Ctrl-Z. On Windows the Ctrl-Z ends the
// input, although the C runtime's reads may have gone past it; elsewhere it
// is a character that stops a read, and the rest is the same. The last
// number also ends at, or just before, the end of the first 4 KiB that the
// C runtime reads, so that the reads stop in the middle of one of them.
TEST(EveryProgram, LeavesTheRestAfterACtrlZ)
{
    std::deque<std::string> inputs;
    // The numbers, the last one ending at `end` (0 for right after the
    // others), then the rest.
    auto const row = [&inputs](std::string_view numbers, std::size_t end, std::string_view rest,
                               std::string_view out,
                               std::optional<std::string_view> windows_out = {}) {
        std::string input(numbers);
        auto const last = input.find_last_of(' ');
        if (end > input.size()) {
            input.insert(last, end - input.size(), ' ');
        }
        auto const& in = inputs.emplace_back(input.append(rest));
        return Case{in, out, windows_out, std::string_view(in).substr(in.size() - rest.size())};
    };
    auto const rows = [&row](std::string_view numbers, std::string_view out) {
        std::vector<Case> cases;
        for (std::string_view const rest :
             {"\x1arest\r\n", "\r\x1arest\r\n", "\r\n\x1arest\r\n", "\n\x1arest\n"})
            for (std::size_t const end : {0U, 4094U, 4095U, 4096U})
                cases.push_back(row(numbers, end, rest, out));
        return cases;
    };
    auto tally = rows("2 10 5 7", "20");
    auto budget = rows("1 1 7", "28 23");
    auto sum = rows("1 2 7", "54\n");
    // 10 KB of CR LF line ends before the last number: a read of 4 KiB
    // characters then takes 8 KiB of the file
    std::string line_ends;
    for (int i = 0; i < 5000; ++i)
        line_ends += "\r\n";
    tally.push_back(row("2 10 5" + line_ends + "7", 0, "\x1arest\r\n", "20"));
    budget.push_back(row("1 1" + line_ends + "7", 0, "\x1arest\r\n", "28 23"));
    sum.push_back(row("1 2" + line_ends + "7", 0, "\x1arest\r\n", "54\n"));
    // after the Ctrl-Z, a number that only a program elsewhere reads
    tally.push_back(row("3 10 7", 0,
                        "\x1a"
                        "7",
                        "25", "17"));
    budget.push_back(row("2 0 600", 0,
                         "\x1a"
                         "5",
                         "20 0", "10 0"));
    sum.push_back(row("1 2", 0,
                      "\x1a"
                      "3",
                      "5\n"));
    // a Ctrl-Z before the first number
    for (std::string_view const space : {"", " \r\n"}) {
        tally.push_back(row(space, 0, "\x1arest\r\n", "0"));
        budget.push_back(row(space, 0, "\x1arest\r\n", "30 0"));
        sum.push_back(row(space, 0, "\x1arest\r\n", "0\n"));
    }
    expect_answers(tested::halving_tally, tally);
    expect_answers(tested::time_budget, budget);
    expect_answers(tested::square_sum, sum);
}

// A file whose lines end in a bare line feed, given to a Windows program, is
// left exactly after the last character read too, although the C runtime
// counts each line feed that it has read ahead as two bytes: the Windows
// programs find the place in the file's own bytes. Elsewhere such a file is
// an ordinary text file.
TEST(EveryProgram, LeavesAFileWithBareLineFeeds)
{
    std::string long_rest;
    for (int i = 0; i < 5000; ++i)
        long_rest += "a\n";
    auto const long_input = "1 2 3" + long_rest;
    std::string short_lines;
    for (int i = 0; i < 4093; ++i)
        short_lines += "\nx";
    short_lines += '\n';
    auto const short_budget = "1 1 2" + short_lines;
    auto const short_sum = "1 2 3" + short_lines;
    expect_answers(tested::square_sum,
                   {
                       {"1\n2\n3\nabcdef\n", "14\n", {}, "\nabcdef\n"},
                       {"1\n\n\n\n2\n3 abcdef", "14\n", {}, " abcdef"},
                       {"1\n2\n3\na\nb\nc\nd\ne\n", "14\n", {}, "\na\nb\nc\nd\ne\n"},
                       // a rest in a later block than the first
                       {long_input, "14\n", {}, long_rest},
                       // 8 KiB, two blocks and more
                       {short_sum, "14\n", {}, short_lines},
                   });
    expect_answers(tested::halving_tally, {
                                              {"1 10 7\n8\n9\n", "10", {}, "\n8\n9\n"},
                                              {"1 10 7\n8 9", "10", {}, "\n8 9"},
                                          });
    expect_answers(tested::time_budget, {
                                            {"2 10 100 50\n60\n70\n", "12 30", {}, "\n60\n70\n"},
                                            {"0 20\n5\n", "0 0", {}, "\n5\n"},
                                            {short_budget, "28 28", {}, short_lines},
                                        });
}

} // namespace
