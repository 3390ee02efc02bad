// Every build that reads std::cin through cmake/stdin-buffer.cpp reads
// numbers with decimal_get (cmake/decimal-get.hpp) instead of the standard
// library's own num_get; these tests compare the two, libstdc++'s or
// libc++'s, whichever the test is built with, on a generated table of
// tokens, read in place in a stream buffer's get area, in place where a
// held_buffer holds them, and through the stream buffer.
#include "decimal-get.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <ios>
#include <istream>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

// How a text is shown: `first` characters, then `block` at a time, as a
// stream buffer that reads a pipe or a file block by block shows it, with a
// block's end at any place in a token.
struct Shown {
    std::size_t first;
    std::size_t block;
};

// A text shown in a stream buffer's get area.
class text_buffer : public std::streambuf {
  public:
    text_buffer(std::string shown, Shown way) : text(std::move(shown)), how(way) {}

    [[nodiscard]] std::size_t consumed() const
    {
        return start + static_cast<std::size_t>(std::distance(eback(), gptr()));
    }

  protected:
    int_type underflow() override
    {
        start = consumed();
        auto* const first = std::next(text.data(), static_cast<std::ptrdiff_t>(start));
        auto const size = start == 0 ? how.first : how.block;
        auto const count = static_cast<std::ptrdiff_t>(std::min(size, text.size() - start));
        setg(first, first, std::next(first, count));
        if (count == 0)
            return traits_type::eof();
        return traits_type::to_int_type(*first);
    }

  private:
    std::string text;
    Shown how;
    std::size_t start = 0;
};

// The same text held as stdio holds what it has read, outside the stream
// buffer, whose own get area stays empty.
class held_text : public held_buffer {
  public:
    held_text(std::string shown, Shown way) : text(std::move(shown)), how(way) {}

    void reset(std::string const& shown, Shown way)
    {
        text = shown;
        how = way;
        next = 0;
        end = 0;
    }

    [[nodiscard]] std::size_t consumed() const
    {
        return next;
    }
    held_chars held() override
    {
        return {at(next), at(end)};
    }
    void take(held_chars shown, char const* to) override
    {
        next += static_cast<std::size_t>(std::distance(shown.first, to));
    }

  protected:
    int_type underflow() override
    {
        if (next == end) {
            auto const size = end == 0 ? how.first : how.block;
            end = std::min(text.size(), end + size);
        }
        return next == end ? traits_type::eof() : traits_type::to_int_type(text[next]);
    }
    int_type uflow() override
    {
        auto const c = underflow();
        if (next != end)
            ++next;
        return c;
    }

  private:
    char const* at(std::size_t i) const
    {
        return std::next(text.data(), static_cast<std::ptrdiff_t>(i));
    }
    std::string text;
    Shown how;
    std::size_t next = 0;
    std::size_t end = 0;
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

// What a num_get reads of text from a stream that reads `buffer`, as the
// stream's operator>> calls it once its sentry has shown the first block.
template <class T, class Buffer>
Read<T> get(std::num_get<char> const& facet, Buffer& buffer, std::istream& io)
{
    io.rdbuf(&buffer);
    buffer.sgetc();
    Read<T> r;
    facet.get(iterator(&buffer), iterator(), io, r.state, r.value);
    r.consumed = buffer.consumed();
    io.rdbuf(nullptr);
    return r;
}

// The library's num_get for a T narrower than long: operator>> reads a
// long and fails on a value outside T, storing T's largest or smallest
// value.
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
// number ends inside what is shown, else through the stream buffer.
template <class T> Read<T> read(std::string const& text, Shown how)
{
    Read<T> r;
    auto const* const first = text.data();
    auto const* const last =
        std::next(first, static_cast<std::ptrdiff_t>(std::min(how.first, text.size())));
    auto const* const stop = read_decimal_held(first, last, r.state, r.value);
    if (stop != last) {
        r.consumed = static_cast<std::size_t>(std::distance(first, stop));
        return r;
    }
    r = {};
    text_buffer b(text, how);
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

// The ways a token is shown: whole one, three, 64 and 65536 characters (as
// many as the standard input's buffer holds) at a time, and with the end of
// the first block at every place in it.
std::vector<Shown> ways(std::string const& token)
{
    std::vector<Shown> out;
    for (std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{64}, std::size_t{65536}})
        out.push_back({block, block});
    for (std::size_t first = 2; first < token.size(); ++first)
        out.push_back({first, 65536});
    return out;
}

TEST(DecimalGet, ReadsWhatTheLibraryReads)
{
    auto const& library = std::use_facet<std::num_get<char>>(std::locale::classic());
    std::istream io(nullptr);
    own_get const elsewhere(nullptr, nullptr, 1);
    own_get const in_place(nullptr, &io, 1);
    held_text held("", {1, 1});
    own_get const in_held(&held, &io, 1);
    int failures = 0;
    // Each token alone, and followed by enough white space that the number
    // reader reads eight characters at a time.
    std::vector<std::string> texts;
    for (auto const& token : tokens()) {
        texts.push_back(token);
        texts.push_back(token + std::string(24, ' '));
    }
    for (auto const& token : texts) {
        for (auto const how : ways(token.substr(0, token.find_last_not_of(' ') + 1))) {
            SCOPED_TRACE(shown(token) + " shown " + std::to_string(how.first) + ", then " +
                         std::to_string(how.block) + " at a time");
            text_buffer reference(token, how);
            auto const wide = get<long long>(library, reference, io);
            text_buffer reference_long(token, how);
            auto const as_long = get<long>(library, reference_long, io);
            errno = EDOM;
            text_buffer area(token, how);
            EXPECT_EQ(get<long long>(in_place, area, io), wide);
            held.reset(token, how);
            EXPECT_EQ(get<long long>(in_held, held, io), wide);
            text_buffer other(token, how);
            EXPECT_EQ(get<long long>(elsewhere, other, io), wide);
            text_buffer other_long(token, how);
            EXPECT_EQ(get<long>(elsewhere, other_long, io), as_long);
            // The widths that the programs read, whatever the size of long.
            EXPECT_EQ(read<std::int64_t>(token, how), narrowed<std::int64_t>(wide));
            EXPECT_EQ(read<std::int32_t>(token, how), narrowed<std::int32_t>(wide));
            // libc++'s num_get leaves strtoll's ERANGE on an overflow; the
            // layer's leaves errno as it was.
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

// Streams read as the library reads them, whatever their base, their locale
// or how they came by it; each gets what a stream with only the library's
// facets gets.
TEST(DecimalGet, HandsOtherCasesToTheLibrary)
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
    text_buffer numbers("12 34", {64, 64});
    text_buffer more("5", {64, 64});
    std::istream reader(&numbers);
    own_get const in_place(nullptr, &reader, 1);
    for (std::num_get<char> const* facet :
         {&std::use_facet<std::num_get<char>>(std::locale::classic()),
          static_cast<std::num_get<char> const*>(&in_place)}) {
        std::ios_base::iostate state{};
        long long n = 1;
        facet->get(iterator(&numbers), iterator(&more), reader, state, n);
        EXPECT_EQ(state, std::ios_base::failbit | std::ios_base::eofbit);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(numbers.consumed(), 0U);
    }
}

} // namespace
