#include "programs.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The plain form of the tally: one read and one ordered-map lookup per item.
// It shares the program's casts and its wrapping sum, so it checks the cost
// table and the reads, not the arithmetic: the tables of cases pin that.
std::string model(std::string const& input)
{
    std::istringstream in(input);
    std::int64_t count = 0;
    std::int64_t first_cost = 0;
    in >> count >> first_cost;
    std::map<std::int32_t, std::int32_t> table;
    std::uint64_t total = 0;
    std::int32_t key = 0;
    for (std::int64_t i = 1; i <= count; ++i) {
        in >> key;
        auto& charge = table[key];
        if (charge == 0)
            charge = static_cast<std::int32_t>(first_cost);
        else
            charge = std::max(charge >> 1, std::int32_t{1});
        total += static_cast<std::uint64_t>(std::int64_t{charge});
    }
    return std::to_string(static_cast<std::int64_t>(total));
}

class Inputs {
  public:
    explicit Inputs(std::uint64_t seed) : rng(seed) {}

    std::string next()
    {
        auto const keys = pick(std::array{0, 1, 3, 12, 200, 3000, 40000});
        auto const range = pick(std::array<std::uint32_t, 4>{4, 100, 70000, 0});
        // At most one token that puts the stream into its failed state, so
        // that long inputs are read far enough to make the table grow.
        auto const broken = between(0, std::int64_t{2} * keys);
        std::string body;
        for (int i = 0; i < keys; ++i)
            body += space() + (i == broken ? bad_key() : key(range));
        auto const count = static_cast<std::int64_t>(keys) + between(-3, 6) - 1;
        return space() + std::to_string(count) + space() + first_cost() + body + space();
    }

  private:
    std::mt19937_64 rng;

    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        return std::uniform_int_distribution<std::int64_t>(low, high)(rng);
    }

    template <typename T, std::size_t N> T pick(std::array<T, N> const& from)
    {
        return from.at(static_cast<std::size_t>(between(0, N - 1)));
    }

    std::string space()
    {
        if (between(0, 9) > 0)
            return " ";
        return pick(std::array<std::string, 7>{"\n", "\t", "\r\n", "  ", "\v", "\f", " \n\t"});
    }

    std::string key(std::uint32_t range)
    {
        if (between(0, 19) == 0)
            return pick(
                std::array<std::string, 6>{"0", "-0", "+7", "2147483647", "-2147483648", "-1"});
        auto const bits = static_cast<std::uint32_t>(rng());
        auto const k = range == 0 ? bits : bits % range;
        return std::to_string(static_cast<std::int32_t>(k));
    }

    std::string bad_key()
    {
        return pick(std::array<std::string, 12>{"abc", "-", "+", "x1", "--1", ".", "12abc", "7.5",
                                                "0x10", "2147483648", "-2147483649",
                                                "99999999999999999999"});
    }

    std::string first_cost()
    {
        switch (between(0, 9)) {
        case 0:
            return pick(std::array<std::string, 4>{"0", "-1", "2147483648", "4294967297"});
        case 1:
            return pick(std::array<std::string, 4>{"-9223372036854775808", "9223372036854775807",
                                                   "99999999999999999999", "cost"});
        case 2:
            return std::to_string(static_cast<std::int64_t>(rng()));
        default:
            return std::to_string(between(1, 5000));
        }
    }
};

// Shards of the same number of inputs each, so that they run in parallel:
// every input starts a process, which costs much more under an emulator.
class MatchesThePlainModel : public testing::TestWithParam<int> {};

TEST_P(MatchesThePlainModel, OnRandomInputs)
{
    Inputs inputs(20261231 + static_cast<std::uint64_t>(GetParam()));
    for (int i = 0; i < 30; ++i) {
        auto const input = inputs.next();
        auto const r = run(tested::halving_tally, input);
        SCOPED_TRACE(testing::Message() << "input: " << input.substr(0, 200));
        ASSERT_TRUE(finished(r));
        ASSERT_EQ(r.err, "");
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(r.out, model(input));
    }
}

INSTANTIATE_TEST_SUITE_P(HalvingTally, MatchesThePlainModel, testing::Range(0, 10));

// The program reads its keys in batches of 65536, and of an eighth of the
// table's slots once that is more (on a 64-bit system), and charges a batch
// in an order of its own once the table is large. Inputs that end, or fail,
// right at a batch's edge must still charge every item as the plain model
// does.
void expect_model_answers(std::vector<std::string> const& inputs)
{
    for (auto const& input : inputs) {
        SCOPED_TRACE(testing::Message()
                     << "input: " << input.substr(0, 20) << "... (" << input.size() << " bytes)");
        auto const r = run(tested::halving_tally, input);
        ASSERT_TRUE(finished(r));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, model(input));
    }
}

TEST(HalvingTally, BatchEdges)
{
    constexpr int batch = 65536;
    auto const keys = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += ' ' + std::to_string(i % 70000 - 35000);
        return s;
    };
    expect_model_answers({
        // the count's keys, exactly
        "131073 9" + keys(2 * batch + 1),
        "131072 9" + keys(2 * batch),
        // keys beyond the count, which stay unread
        "65537 9" + keys(batch + 5),
        // input that ends at a batch's edge, or one key either side of it
        "200000 9" + keys(2 * batch),
        "200000 9" + keys(2 * batch - 1),
        "200000 9" + keys(batch + 1),
        "200000 9" + keys(2 * batch) + " \n",
        // a key that fails the stream, last in a batch or first in the next
        "200000 9" + keys(batch - 1) + " 2147483648" + keys(10),
        "200000 9" + keys(batch) + " x" + keys(10),
        "200000 -9" + keys(batch) + " -99999999999" + keys(batch),
    });
}

// Distinct keys have the table sized after the first batch for the 600000
// keys that the count says, 2^20 slots, so that from key 65536 on a batch
// holds 131072 keys, and the second of those ends at key 327680.
TEST(HalvingTally, GrownBatchEdges)
{
    constexpr int grown = 65536 + 2 * 131072;
    auto const keys = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += ' ' + std::to_string(i - 200000);
        return s;
    };
    expect_model_answers({
        "600000 9" + keys(grown),
        "600000 9" + keys(grown - 1),
        std::to_string(grown) + " 9" + keys(grown + 3),
        "600000 9" + keys(grown) + " x" + keys(10),
    });
}

// After a batch of mostly new keys the table is sized at once for the items
// left, here after the first batch, as a table of up to 2^21 slots may
// always be. Every key held must move into the new table, so the first keys,
// coming again, are charged as seen; and an input that ends early charges
// its last key, seen before, from its third visit on.
TEST(HalvingTally, TableSizedAhead)
{
    auto const keys = [](int n, bool again) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            auto const k = static_cast<std::uint32_t>(again ? n - 1 - i : i) * 2654435761U;
            s += ' ' + std::to_string(static_cast<std::int32_t>(k));
        }
        return s;
    };
    expect_model_answers({
        "300000 9" + keys(150000, false) + keys(150000, true),
        "400000 9" + keys(200000, false) + keys(200000, true),
        "1100000 9" + keys(300000, false) + keys(300000, true),
        "1100000 9" + keys(300000, false) + " 0",
        "1100000 9" + keys(300000, false) + " 0 x",
    });
}

// A table of 2^21 slots is full at 1572864 keys. While keys still come new
// it is then sized at once for the items left, where that makes it at most
// four times the table the keys held need: here from 2^21 to 2^24 slots, in
// the middle of a batch, whose other keys must then go into the new table.
// The answer follows from the keys' visits, without the model: the keys
// come once each, then the first 1000 again, and the input ends, so the
// last of those is charged from then on.
TEST(HalvingTally, TableSizedAheadWhileGrowing)
{
    constexpr std::int64_t count = 7000000;
    constexpr std::int64_t distinct = 1700000;
    constexpr std::int64_t again = 1000;
    std::string input = std::to_string(count) + " 9";
    input.reserve(static_cast<std::size_t>(12 * (distinct + again)));
    for (std::int64_t i = 0; i < distinct + again; ++i) {
        // Distinct for distinct i below 2^32: 2654435761 is odd.
        auto const k = static_cast<std::uint32_t>(i % distinct) * 2654435761U;
        input += ' ';
        input += std::to_string(static_cast<std::int32_t>(k));
    }
    // 9 on a key's first visit, then 4, 2 and 1 from then on.
    auto const tail = count - distinct - again;
    auto const expected = 9 * distinct + 4 * again + 2 + (tail - 1);
    auto const r = run(tested::halving_tally, input);
    ASSERT_TRUE(finished(r));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::to_string(expected));
}

// A key's charge follows from how often it came up; the charge stops
// halving at 1, at the 31st visit for a first cost of 2^31 - 1 and sooner
// for smaller ones. Keys visited more often than that, for first costs
// that reach 1 at different visits, among keys visited less often.
TEST(HalvingTally, ManyVisits)
{
    std::vector<std::string> inputs;
    for (std::string const cost : {"2147483647", "1073741824", "1073741823", "65536", "3", "2", "1",
                                   "-5", "4294967295", "2147483648", "-2147483648"}) {
        std::string keys;
        int n = 0;
        for (int visit = 0; visit < 45; ++visit)
            for (int key = 0; key <= visit % 7; ++key, ++n)
                keys += ' ' + std::to_string(key * 1000003 - 7);
        inputs.push_back(std::to_string(n).append(" ").append(cost).append(keys));
    }
    expect_model_answers(inputs);
}

// A small table holds a key's distance from its home slot in few bits, and
// grows when a key would land further away; a full small table has long
// runs of keys, many of which share a home slot, and so do keys that its
// growth then spreads over a larger table. The counts are just below, at
// and just above where tables of 1024 and 4096 slots grow, with each key
// visited three times; the hash is drawn anew for each run, so each input
// runs several times.
TEST(HalvingTally, SmallTablesAtTheirLimits)
{
    std::vector<std::string> inputs;
    for (int const distinct : {700, 767, 768, 769, 2900, 3071, 3072, 3073}) {
        std::string keys;
        for (int visit = 0; visit < 3; ++visit)
            for (int key = 0; key < distinct; ++key)
                keys += ' ' + std::to_string((key * 7919 + visit * 104729) % distinct * 65537);
        auto const input = std::to_string(3 * distinct).append(" 40").append(keys);
        for (int run = 0; run < 4; ++run)
            inputs.push_back(input);
    }
    expect_model_answers(inputs);
}

} // namespace
