#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
#include <iostream>
#include <istream>
#include <iterator>
#include <limits>
#include <locale>
#include <streambuf>
#include <type_traits>

// Reads a base-10 integer of type T from [in, end) in one pass, as the
// standard library's num_get does in the "C" locale: an optional sign, then
// every digit. An overflow is a failure that stores T's largest or smallest
// value, a token without digits one that stores 0; the character that
// stopped the number is left unread. Unlike libc++'s, which converts with
// strtoll, it leaves errno as it was.
template <class T, class It> It read_decimal(It in, It end, std::ios_base::iostate& err, T& v)
{
    static_assert(std::is_signed_v<T> && sizeof(T) <= sizeof(unsigned long long));
    using U = unsigned long long;
    bool negative = false;
    if (in != end && (*in == '+' || *in == '-')) {
        negative = *in == '-';
        ++in;
    }
    // The largest magnitude on each side, as a tenth and the last digit:
    // constants, so that no digit costs a division.
    constexpr U positive = static_cast<U>(std::numeric_limits<T>::max());
    constexpr U negative_limit = U{0} - static_cast<U>(std::numeric_limits<T>::min());
    U const tenth = negative ? negative_limit / 10 : positive / 10;
    unsigned const last = static_cast<unsigned>(negative ? negative_limit % 10 : positive % 10);
    U magnitude = 0;
    bool digits = false;
    bool overflow = false;
    for (; in != end; ++in) {
        auto const d = static_cast<unsigned>(static_cast<unsigned char>(*in)) - unsigned{'0'};
        if (d > 9)
            break;
        digits = true;
#if defined(DECIMAL_GET_PLANTED_FAULT)
        // The test of the parser built with an off-by-one at the limit,
        // which the differential test must catch.
        if (magnitude > tenth || (magnitude == tenth && d >= last))
#else
        if (magnitude > tenth || (magnitude == tenth && d > last))
#endif
            overflow = true;
        else
            magnitude = magnitude * 10 + d;
    }
    if (!digits) {
        err = std::ios_base::failbit;
        v = 0;
    } else if (overflow) {
        err = std::ios_base::failbit;
        v = negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    } else {
        v = static_cast<T>(negative ? U{0} - magnitude : magnitude);
    }
    if (in == end)
        err |= std::ios_base::eofbit;
    return in;
}

namespace decimal_get_detail {

constexpr std::uint64_t bytes(std::uint64_t b)
{
    return b * 0x0101010101010101U;
}

// Eight characters as one word, the first in its lowest byte.
inline std::uint64_t load(char const* p)
{
    std::uint64_t x = 0;
    std::memcpy(&x, p, sizeof x);
    if constexpr (std::endian::native == std::endian::big)
        x = __builtin_bswap64(x);
    return x;
}

// How many of the word's characters, from the first, are digits.
inline int leading_digits(std::uint64_t x)
{
    // A byte is 0 in both where it is '0' to '9'; a carry out of a byte of
    // 0xfa or more, which is no digit, changes only bytes after it.
    std::uint64_t const high = (x & bytes(0xf0)) ^ bytes(0x30);
    std::uint64_t const past = ((x + bytes(0x06)) & bytes(0xf0)) ^ bytes(0x30);
    std::uint64_t const other = high | past;
    std::uint64_t const nonzero = (((other & bytes(0x7f)) + bytes(0x7f)) | other) & bytes(0x80);
    return nonzero == 0 ? 8 : std::countr_zero(nonzero) / 8;
}

// The value of the word's first n digits, 1 <= n <= 8, in three
// multiplications: pairs of digits, then fours, then all eight.
inline std::uint64_t digits_value(std::uint64_t x, int n)
{
    x -= bytes('0');
    x <<= 8 * (8 - n);
    x = x * 10 + (x >> 8);
    constexpr std::uint64_t pairs = 0x000000ff000000ffU;
    return (((x & pairs) * (100 + (std::uint64_t{1000000} << 32))) +
            (((x >> 16) & pairs) * (1 + (std::uint64_t{10000} << 32)))) >>
           32;
}

constexpr std::array<std::uint64_t, 9> powers = {1,      10,      100,      1000,     10000,
                                                 100000, 1000000, 10000000, 100000000};

} // namespace decimal_get_detail

// read_decimal on at least 17 characters that lie in memory: eight at a
// time, with no branch for each digit. A number of 16 digits or more is
// read by read_decimal.
template <class T>
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline char const*
read_decimal_held(char const* in, char const* end, std::ios_base::iostate& err, T& v)
{
    namespace detail = decimal_get_detail;
    if (std::distance(in, end) < 17)
        return read_decimal(in, end, err, v);
    char const* const start = in;
    bool const negative = *in == '-';
    std::advance(in, static_cast<std::ptrdiff_t>(negative || *in == '+'));
    auto const first = detail::load(in);
    int const n = detail::leading_digits(first);
    if (n == 0) {
        err = std::ios_base::failbit;
        v = 0;
        return in;
    }
    std::uint64_t magnitude = detail::digits_value(first, n);
    int more = 0;
    if (n == 8) {
        auto const second = detail::load(std::next(in, 8));
        more = detail::leading_digits(second);
        if (more == 8)
            return read_decimal(start, end, err, v);
        if (more > 0)
            magnitude = magnitude * detail::powers.at(static_cast<std::size_t>(more)) +
                        detail::digits_value(second, more);
    }
    using U = unsigned long long;
    constexpr U positive = static_cast<U>(std::numeric_limits<T>::max());
    constexpr U negative_limit = U{0} - static_cast<U>(std::numeric_limits<T>::min());
    U const limit = negative ? negative_limit : positive;
#if defined(DECIMAL_GET_PLANTED_FAULT)
    if (magnitude >= limit) {
#else
    if (magnitude > limit) {
#endif
        err = std::ios_base::failbit;
        v = negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    } else {
        v = static_cast<T>(negative ? U{0} - magnitude : magnitude);
    }
    return std::next(in, n + more);
}

// Characters that a stream buffer holds outside its get area.
struct held_chars {
    char const* first;
    char const* last;
};

// A stream buffer that holds no characters of its own: what it reads next
// is held elsewhere (in stdio's buffer), where held shows it and take
// moves past what has been read of what held showed.
class held_buffer : public std::streambuf {
  public:
    virtual held_chars held() = 0;
    virtual void take(held_chars shown, char const* to) = 0;
};

// A num_get that reads long and long long with read_decimal while the
// stream reads decimal numbers with a numpunct that groups no digits, and
// hands every other case to the standard library's own. A number that
// `stream` reads (std::cin unless said otherwise) is read in place where it
// ends inside what its stream buffer holds: the buffer's get area, or for a
// held_buffer, `held`, what it holds elsewhere. The stream's operator>> passes an
// iterator over that very buffer, so its position is the buffer's. Held is
// the held_buffer's own class where it is known, so that the calls of the
// number's read to its held and take are direct, and may be inlined.
template <class Held> class basic_decimal_get : public std::num_get<char> {
    static_assert(std::is_base_of_v<held_buffer, Held>);

  public:
    explicit basic_decimal_get(Held* in_place = nullptr, std::istream* reads = &std::cin,
                               std::size_t refs = 0)
        : std::num_get<char>(refs), held(in_place), stream(reads)
    {
    }

  protected:
    using std::num_get<char>::do_get;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     long& v) const override
    {
        return get_signed(in, end, io, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     long long& v) const override
    {
        return get_signed(in, end, io, err, v);
    }

  private:
    Held* held;
    std::istream* stream;
    // The iword of a stream that keeps what its locale's numpunct groups:
    // 0 until this facet has read from it.
    int slot = std::ios_base::xalloc();

    // The get area of any stream buffer, reached through pointers to its
    // protected members, which a derived class may form.
    struct get_area : std::streambuf {
        static constexpr auto next = &get_area::gptr;
        static constexpr auto last = &get_area::egptr;
        static constexpr auto bump = &get_area::gbump;
    };

    template <class T>
    iter_type get_signed(iter_type in, iter_type end, std::ios_base& io,
                         std::ios_base::iostate& err, T& v) const
    {
        if (&io == static_cast<std::ios_base*>(stream) && end == iter_type{} && plain(io)) {
            std::streambuf* const b = stream->rdbuf();
            if (b == nullptr)
                return get_otherwise(in, end, io, err, v);
            char const* const first = (b->*get_area::next)();
            char const* const last = (b->*get_area::last)();
            if (first != last) {
                auto state = err;
                char const* const stop = read_decimal_held(first, last, state, v);
                // Otherwise the number may go on after the get area.
                if (stop != last) {
                    (b->*get_area::bump)(static_cast<int>(std::distance(first, stop)));
                    err = state;
                    return in;
                }
            } else if (b == held) {
                // A comparison of pointers: a dynamic_cast for every number
                // would cost more than reading it.
                auto const shown = held->held();
                auto state = err;
                char const* const stop = read_decimal_held(shown.first, shown.last, state, v);
                if (stop != shown.last) {
                    held->take(shown, stop);
                    err = state;
                    return in;
                }
            }
        }
        return get_otherwise(in, end, io, err, v);
    }

    // Apart, so that the library's own, inlined, leaves the frame of the
    // reads in place small.
    template <class T>
#if defined(__GNUC__)
    [[gnu::noinline]]
#endif
    iter_type
    get_otherwise(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                  T& v) const
    {
        if (!plain(io))
            return std::num_get<char>::do_get(in, end, io, err, v);
        return read_decimal(in, end, err, v);
    }

    static constexpr long groups_none = 1;
    static constexpr long groups = 2;
    static constexpr long unknown = 3;

    bool plain(std::ios_base& io) const
    {
        if ((io.flags() & std::ios_base::basefield) != std::ios_base::dec)
            return false;
        long& known = io.iword(slot);
        if (known == 0)
            io.register_callback(forget, slot);
        if (known == 0 || known == unknown)
            known = std::use_facet<std::numpunct<char>>(io.getloc()).grouping().empty()
                        ? groups_none
                        : groups;
        return known == groups_none;
    }

    // copyfmt erases io's callbacks before it copies those of another
    // stream, with its iwords and locale; a library may then show an iword
    // that the other stream has not set as it was before.
    static void forget(std::ios_base::event event, std::ios_base& io, int index)
    {
        if (event == std::ios_base::imbue_event)
            io.iword(index) = unknown;
        else if (event == std::ios_base::erase_event)
            io.iword(index) = 0;
    }
};

using decimal_get = basic_decimal_get<held_buffer>;
