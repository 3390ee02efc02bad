// The WebAssembly modules read numbers with decimal_get (cmake/decimal-get.hpp)
// instead of libc++'s own num_get; built with libc++, these tests compare
// the two on a generated table of tokens.
#include "decimal-get.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <ios>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A text shown a few characters at a time, as a stream buffer that reads a
// pipe or a file block by block does; decimal_get may read it in place.
class text_buffer : public open_buffer {
  public:
    text_buffer(std::string text, std::size_t block) : text(std::move(text)), block(block) {}

    void reset(std::string const& t, std::size_t b)
    {
        text = t;
        block = b;
        start = 0;
        setg(nullptr, nullptr, nullptr);
    }

    [[nodiscard]] std::size_t consumed() const
    {
        return start + static_cast<std::size_t>(std::distance(eback(), gptr()));
    }

  protected:
    int_type underflow() override
    {
        start = consumed();
        auto* const first = std::next(text.data(), static_cast<std::ptrdiff_t>(start));
        auto const shown = static_cast<std::ptrdiff_t>(std::min(block, text.size() - start));
        setg(first, first, std::next(first, shown));
        if (start == text.size())
            return traits_type::eof();
        return traits_type::to_int_type(*first);
    }

  private:
    std::string text;
    std::size_t block;
    std::size_t start = 0;
};

template <class T> struct Read {
    T value{};
    std::ios_base::iostate state = std::ios_base::goodbit;
    std::size_t consumed = 0;
    bool operator==(Read const&) const = default;
};

template <class T> std::ostream& operator<<(std::ostream& out, Read<T> const& r)
{
    return out << "value " << r.value << ", failbit " << ((r.state & std::ios_base::failbit) != 0)
               << ", eofbit " << ((r.state & std::ios_base::eofbit) != 0) << ", consumed "
               << r.consumed;
}

using iterator = std::istreambuf_iterator<char>;

// A facet of the test's own, which no locale owns.
struct own_get : decimal_get {
    using decimal_get::decimal_get;
};

// What a num_get reads of text, shown `block` characters at a time.
template <class T>
Read<T> get(std::num_get<char> const& facet, std::string const& text, std::size_t block,
            std::ios_base& io, text_buffer* buffer = nullptr)
{
    text_buffer own(text, block);
    auto& b = buffer != nullptr ? *buffer : own;
    // The first block shown, as a stream's sentry leaves it.
    b.sgetc();
    Read<T> r;
    facet.get(iterator(&b), iterator(), io, r.state, r.value);
    r.consumed = b.consumed();
    return r;
}

// libc++'s num_get for a T narrower than long: it reads a long long and
// fails on a value outside T, storing T's largest or smallest value.
template <class T> Read<T> narrowed(Read<long long> const& wide)
{
    Read<T> r{static_cast<T>(wide.value), wide.state, wide.consumed};
    if (wide.value > std::numeric_limits<T>::max() || wide.value < std::numeric_limits<T>::min()) {
        r.state |= std::ios_base::failbit;
        r.value = wide.value > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }
    return r;
}

// read_decimal on the text as decimal_get gives it: in place where the
// number ends inside the text, else through the stream buffer.
template <class T> Read<T> read(std::string const& text, std::size_t block)
{
    Read<T> r;
    auto const* const first = text.data();
    auto const* const last = std::next(first, static_cast<std::ptrdiff_t>(text.size()));
    auto const* const stop = read_decimal(first, last, r.state, r.value);
    if (stop != last) {
        r.consumed = static_cast<std::size_t>(std::distance(first, stop));
        return r;
    }
    r = {};
    text_buffer b(text, block);
    read_decimal(iterator(&b), iterator(), r.state, r.value);
    r.consumed = b.consumed();
    return r;
}

// Decimal strings: n + 1 and n - 1 (n > 0), without a limit on their size.
std::string next(std::string n)
{
    auto i = n.size();
    while (i > 0 && n[i - 1] == '9')
        n[--i] = '0';
    if (i == 0)
        return "1" + n;
    ++n[i - 1];
    return n;
}

std::string previous(std::string n)
{
    auto i = n.size();
    while (n[i - 1] == '0')
        n[--i] = '9';
    --n[i - 1];
    if (n.size() > 1 && n[0] == '0')
        n.erase(0, 1);
    return n;
}

// Signs, leading zeros and every magnitude around each overflow boundary of
// 32 and 64 bits, signed and unsigned, whole, cut short at every length, and
// followed by each kind of character that stops a number.
std::vector<std::string> tokens()
{
    std::vector<std::string> bounds = {"2147483647",          "2147483648",
                                       "4294967295",          "9223372036854775807",
                                       "9223372036854775808", "18446744073709551615"};
    std::vector<std::string> magnitudes = {"0", "1", "9", "10", "42"};
    for (auto const& b : bounds) {
        std::string low = b;
        std::string high = b;
        for (int i = 0; i < 11; ++i) {
            low = previous(low);
            high = next(high);
            magnitudes.push_back(low);
            magnitudes.push_back(high);
        }
        magnitudes.push_back(b);
        magnitudes.push_back(b.substr(0, b.size() - 1));
        for (char d = '0'; d <= '9'; ++d)
            magnitudes.push_back(b + d);
    }
    magnitudes.emplace_back(100, '9');
    std::vector<std::string> const stops{"",  " ",  "\n", "x",    "a",    "+",
                                         "-", ".5", "e3", ",000", "\xff", std::string(1, '\0')};
    std::vector<std::string> out;
    for (auto const& m : magnitudes) {
        for (char const* sign : {"", "+", "-"}) {
            for (char const* zeros : {"", "0", "0000000000000000000000"}) {
                auto const number = sign + std::string(zeros) + m;
                for (std::size_t n = 0; n < number.size(); ++n)
                    out.push_back(number.substr(0, n));
                for (auto const& stop : stops)
                    out.push_back(number + stop);
            }
        }
    }
    for (char const* odd : {"++1", "+-1", "-+1", "--1", " 1", "\t1", "\n-1", "0x1f", "- 1", "+x"})
        out.emplace_back(odd);
    for (int c = 0; c < 256; ++c) {
        std::string const byte(1, static_cast<char>(c));
        out.push_back(byte);
        out.push_back(byte + "1");
        out.push_back("1" + byte + "2");
        out.push_back("-" + byte);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string shown(std::string const& text)
{
    std::ostringstream out;
    out << '"';
    for (char c : text) {
        if (c >= ' ' && c <= '~')
            out << c;
        else
            out << "\\x" << std::hex << (static_cast<unsigned>(c) & 0xffU) << std::dec;
    }
    out << '"';
    return out.str();
}

TEST(DecimalGet, ReadsWhatLibcxxReads)
{
    auto const& libcxx = std::use_facet<std::num_get<char>>(std::locale::classic());
    own_get const mine(nullptr, 1);
    text_buffer direct("", 1);
    own_get const in_place(&direct, 1);
    std::istringstream io;
    int failures = 0;
    for (auto const& token : tokens()) {
        for (std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
            SCOPED_TRACE(shown(token) + " shown " + std::to_string(block) + " at a time");
            auto const wide = get<long long>(libcxx, token, block, io);
            auto const as_long = get<long>(libcxx, token, block, io);
            direct.reset(token, block);
            errno = EDOM;
            EXPECT_EQ(get<long long>(in_place, token, block, io, &direct), wide);
            EXPECT_EQ(get<long long>(mine, token, block, io), wide);
            EXPECT_EQ(get<long>(mine, token, block, io), as_long);
            // The widths that the programs read, whatever the size of long.
            EXPECT_EQ(read<std::int64_t>(token, block), narrowed<std::int64_t>(wide));
            EXPECT_EQ(read<std::int32_t>(token, block), narrowed<std::int32_t>(wide));
            EXPECT_EQ(errno, EDOM);
            if (HasFailure() && ++failures > 20)
                FAIL() << "stopped after 20 tokens that read differently";
        }
    }
}

// Thousands separators, in a locale that groups digits.
struct grouping : std::numpunct<char> {
    [[nodiscard]] char do_thousands_sep() const override
    {
        return ',';
    }
    [[nodiscard]] std::string do_grouping() const override
    {
        return "\3";
    }
};

// Streams read as libc++ reads them, whatever their base, their locale or
// how they came by it; each gets what a stream with only libc++'s facets gets.
TEST(DecimalGet, HandsOtherCasesToLibcxx)
{
    std::locale const mine(std::locale::classic(), new decimal_get);
    std::locale const groups(std::locale::classic(), new grouping);
    std::string const text = "12 0x1f 017 1,234 -1,000,000 12,34 9223372036854775808 -5x";
    std::vector<std::locale> const readers{mine, std::locale(mine, new grouping)};
    std::vector<std::locale> const references{std::locale::classic(), groups};
    for (std::size_t i = 0; i < readers.size(); ++i) {
        for (auto const base : {std::ios_base::dec, std::ios_base::hex, std::ios_base::oct,
                                std::ios_base::fmtflags{}}) {
            std::istringstream in(text);
            std::istringstream expected(text);
            in.imbue(readers[i]);
            expected.imbue(references[i]);
            in.setf(base, std::ios_base::basefield);
            expected.setf(base, std::ios_base::basefield);
            auto const end = static_cast<std::streamoff>(text.size());
            for (int n = 0; n < 20 && expected.tellg() < end; ++n) {
                long long value = 0;
                long long wanted = 0;
                in >> value;
                expected >> wanted;
                EXPECT_EQ(value, wanted);
                EXPECT_EQ(in.rdstate(), expected.rdstate());
                in.clear();
                expected.clear();
                EXPECT_EQ(in.tellg(), expected.tellg());
                in.ignore();
                expected.ignore();
            }
        }
    }

    // A locale that groups, taken on after the first number by imbue and by
    // copyfmt; then back to one that does not.
    std::istringstream in("1 1,234 1,234 1,234");
    in.imbue(mine);
    std::istringstream grouped;
    grouped.imbue(std::locale(mine, new grouping));
    long value = 0;
    in >> value;
    EXPECT_EQ(value, 1);
    in.imbue(std::locale(mine, new grouping));
    in >> value;
    EXPECT_EQ(value, 1234);
    in.imbue(mine);
    in >> value;
    EXPECT_EQ(value, 1);
    in.ignore(4);
    in.copyfmt(grouped);
    in >> value;
    EXPECT_EQ(value, 1234);

    // An end that is not at the end of the input ends it at once.
    text_buffer numbers("12 34", 64);
    text_buffer more("5", 64);
    own_get const in_place(&numbers, 1);
    for (std::num_get<char> const* facet :
         {&std::use_facet<std::num_get<char>>(std::locale::classic()),
          static_cast<std::num_get<char> const*>(&in_place)}) {
        std::ios_base::iostate state{};
        long long n = 1;
        facet->get(iterator(&numbers), iterator(&more), in, state, n);
        EXPECT_EQ(state, std::ios_base::failbit | std::ios_base::eofbit);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(numbers.consumed(), 0U);
    }
}

} // namespace
