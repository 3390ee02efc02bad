#pragma once

#include <cstddef>
#include <cstring>
#include <ios>
#include <iterator>
#include <limits>
#include <locale>
#include <streambuf>
#include <type_traits>

// Reads a base-10 integer of type T from [in, end) in one pass, as libc++'s
// num_get does in the "C" locale: an optional sign, then every digit. An
// overflow is a failure that stores T's largest or smallest value, a token
// without digits one that stores 0; the character that stopped the number is
// left unread. Unlike libc++, which converts with strtoll, it leaves errno
// as it was.
template <class T, class It> It read_decimal(It in, It end, std::ios_base::iostate& err, T& v)
{
    static_assert(std::is_signed_v<T> && sizeof(T) <= sizeof(unsigned long long));
    using U = unsigned long long;
    bool negative = false;
    if (in != end && (*in == '+' || *in == '-')) {
        negative = *in == '-';
        ++in;
    }
    U const limit = negative ? U{0} - static_cast<U>(std::numeric_limits<T>::min())
                             : static_cast<U>(std::numeric_limits<T>::max());
    U magnitude = 0;
    bool digits = false;
    bool overflow = false;
    for (; in != end; ++in) {
        auto const d = static_cast<unsigned>(static_cast<unsigned char>(*in)) - unsigned{'0'};
        if (d > 9)
            break;
        digits = true;
        if (magnitude > (limit - d) / 10)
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

// A stream buffer whose get area decimal_get may read in place.
class open_buffer : public std::streambuf {
  public:
    [[nodiscard]] char const* next() const
    {
        return gptr();
    }
    [[nodiscard]] char const* last() const
    {
        return egptr();
    }
    void consume(char const* to)
    {
        gbump(static_cast<int>(to - gptr()));
    }
};

// A num_get that reads long and long long with read_decimal while the
// stream reads decimal numbers with a numpunct that groups no digits, and
// hands every other case to libc++'s own. A number that ends inside the
// get area of `direct` is read there in place.
class decimal_get : public std::num_get<char> {
  public:
    explicit decimal_get(open_buffer* in_place = nullptr, std::size_t refs = 0)
        : std::num_get<char>(refs), direct(in_place)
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
    open_buffer* direct;
    // The iword of a stream that keeps what its locale's numpunct groups:
    // 0 until this facet has read from it.
    int slot = std::ios_base::xalloc();

    template <class T>
    iter_type get_signed(iter_type in, iter_type end, std::ios_base& io,
                         std::ios_base::iostate& err, T& v) const
    {
        if (!plain(io))
            return std::num_get<char>::do_get(in, end, io, err, v);
        if (direct != nullptr && buffer(in) == direct && end == iter_type{}) {
            char const* const first = direct->next();
            char const* const last = direct->last();
            auto state = err;
            char const* const stop = read_decimal(first, last, state, v);
            // Otherwise the number may go on after the get area.
            if (stop != last) {
                direct->consume(stop);
                err = state;
                return in;
            }
        }
        return read_decimal(in, end, err, v);
    }

    // The buffer that an iterator reads: libc++'s istreambuf_iterator holds
    // only a pointer to it.
    static std::streambuf const* buffer(iter_type const& in)
    {
        static_assert(sizeof(iter_type) == sizeof(void*) &&
                      std::is_trivially_copyable_v<iter_type>);
        std::streambuf const* b = nullptr;
        std::memcpy(&b, &in, sizeof in);
        return b;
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
    // stream, with its iwords and locale; libc++ may then show an iword that
    // the other stream has not set as it was before.
    static void forget(std::ios_base::event event, std::ios_base& io, int index)
    {
        if (event == std::ios_base::imbue_event)
            io.iword(index) = unknown;
        else if (event == std::ios_base::erase_event)
            io.iword(index) = 0;
    }
};
