// std::cin for the programs built against glibc or musl, linked in beside
// them and installed before main by a static initialiser. The standard
// libraries' synchronised std::cin takes every character with a getc of its
// own, and an ungetc for every character it only peeks at; libc++ converts
// each number with strtoll after copying it. Here:
//
// - std::cin gets a stream buffer that reads stdio's buffer of standard
//   input in place (glibc's FILE read pointers, musl's __freadptr) and
//   holds no characters of its own: every character it takes is taken from
//   stdio at once, so getchar, scanf, fread and seeks on stdin see the input
//   just after what the stream has read, and a read error sets
//   ferror(stdin) and errno as before. Its seeks are stdio's, as those of
//   libstdc++'s stdio_sync_filebuf are. Where the program has
//   unsynchronised the streams and libc++ has kept this buffer, its get
//   area is stdio's buffer instead, handed back before stdio reads again.
// - its locale gets the number reader of decimal-get.hpp, which reads each
//   decimal number in one pass where it lies in that buffer, or in the get
//   area of the buffer that an unsynchronised libstdc++ std::cin reads.
// - glibc's stdin, unless it is a terminal, and musl's read 64 KiB at a
//   time.
// - natively, a read that finds a non-blocking standard input empty waits
//   with poll and reads again (a WASI runner waits itself).
#include "decimal-get.hpp"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <ios>
#include <iostream>
#include <iterator>
#include <locale>
#include <new>

#include <stdio_ext.h>
#if defined(__GLIBC__)
#include <poll.h>
#include <unistd.h>
#endif

namespace {

// What stdio holds of stdin, from its read position on, and a move of
// that position within it: what getc does, one character at a time.
#if defined(__GLIBC__)
held_chars stdio_held()
{
    return {stdin->_IO_read_ptr, stdin->_IO_read_end};
}
void stdio_take(held_chars shown, char const* to)
{
    stdin->_IO_read_ptr = std::next(stdin->_IO_read_ptr, std::distance(shown.first, to));
}
#else
held_chars stdio_held()
{
    // Not on the stack: in a module, the count's address would cost every
    // read of the stream buffer a frame of its own, some 5% of a program's
    // time.
    thread_local std::size_t n = 0;
    char const* const first = __freadptr(stdin, &n);
    if (first == nullptr)
        return {nullptr, nullptr};
    return {first, std::next(first, static_cast<std::ptrdiff_t>(n))};
}
void stdio_take(held_chars shown, char const* to)
{
    __freadptrinc(stdin, static_cast<std::size_t>(std::distance(shown.first, to)));
}
#endif

// After a read of stdin that failed for want of input on a non-blocking
// descriptor, waits for input and clears the error, with errno as it was
// before the read: true if stdin may be read again.
bool waited(int error_before, bool failed_before)
{
#if defined(__GLIBC__)
    if (failed_before || !std::ferror(stdin) || (errno != EAGAIN && errno != EWOULDBLOCK))
        return false;
    pollfd p{fileno(stdin), POLLIN, 0};
    int ready = 0;
    do
        ready = poll(&p, 1, -1);
    while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        errno = EAGAIN;
        return false;
    }
    std::clearerr(stdin);
    errno = error_before;
    return true;
#else
    static_cast<void>(error_before);
    static_cast<void>(failed_before);
    return false;
#endif
}

// The next character of stdin, taken or left there; EOF at the end of the
// input or on a read error.
int next_char(bool take)
{
    for (;;) {
        int const error = errno;
        bool const failed = std::ferror(stdin) != 0;
        int const c = std::getc(stdin);
        if (c != EOF) {
            if (!take)
                static_cast<void>(std::ungetc(c, stdin));
            return c;
        }
        if (!waited(error, failed))
            return EOF;
    }
}

// What stdio reads standard input into; musl keeps its first 8 bytes for
// ungetc.
std::array<char, 65536 + 8>& block()
{
    static std::array<char, 65536 + 8> b;
    return b;
}

// Whether the program has unsynchronised the standard streams. libc++'s
// sync_with_stdio only records the choice, so asking it and setting it back
// changes nothing; libstdc++'s replaces std::cin's stream buffer instead.
bool unsynchronised()
{
#if defined(_LIBCPP_VERSION)
    bool const synchronised = std::ios_base::sync_with_stdio(true);
    std::ios_base::sync_with_stdio(synchronised);
    return !synchronised;
#else
    return false;
#endif
}

void hand_back_at_exit();

// The number reader calls held and take directly (basic_decimal_get), and
// inlines them, which keeps what stdio holds in registers: a call that
// passes it through memory cost a native program some 6%.
class stdio_buffer final : public held_buffer {
  public:
#if defined(__GNUC__)
    [[gnu::always_inline]]
#endif
    held_chars
    held() override
    {
        if (mode == state::apart)
            return {gptr(), egptr()};
        return stdio_held();
    }
#if defined(__GNUC__)
    [[gnu::always_inline]]
#endif
    void
    take(held_chars shown, char const* to) override
    {
        if (mode == state::apart) {
            if (to != shown.first)
                last = traits_type::to_int_type(*std::prev(to));
            gbump(static_cast<int>(std::distance(shown.first, to)));
            return;
        }
#if defined(STDIN_BUFFER_PLANTED_FAULT)
        // The tests' builds with a fault planted in how a number's
        // characters are taken from stdio: one byte too many (1), or one
        // too few (2).
        std::advance(to, STDIN_BUFFER_PLANTED_FAULT == 1 ? 1 : -1);
        to = to < shown.first ? shown.first : to > shown.last ? shown.last : to;
#endif
        if (to != shown.first) {
            last = traits_type::to_int_type(*std::prev(to));
            stdio_take(shown, to);
        }
    }

    // What the stream has read of its get area goes to stdio.
    void hand_back()
    {
        if (gptr() != eback()) {
            stdio_take({eback(), egptr()}, gptr());
            setg(gptr(), gptr(), egptr());
        }
    }

  protected:
    // The sentry of every read calls these several times for each number,
    // so the case of a synchronised stream over a stdio buffer that holds
    // characters comes first and takes no call of its own.
    int_type underflow() override
    {
        if (mode == state::in_place) {
            auto const shown = stdio_held();
            if (shown.first != shown.last)
                return traits_type::to_int_type(*shown.first);
        }
        return underflow_otherwise();
    }

    int_type uflow() override
    {
        if (mode == state::in_place) {
            auto const shown = stdio_held();
            if (shown.first != shown.last) {
                last = traits_type::to_int_type(*shown.first);
                stdio_take(shown, std::next(shown.first));
                return last;
            }
        }
        return uflow_otherwise();
    }

    std::streamsize xsgetn(char* s, std::streamsize n) override
    {
        let_go();
        std::streamsize got = 0;
        while (got < n) {
            int const error = errno;
            bool const failed = std::ferror(stdin) != 0;
            got += static_cast<std::streamsize>(
                std::fread(std::next(s, got), 1, static_cast<std::size_t>(n - got), stdin));
            if (got == n || !waited(error, failed))
                break;
        }
        if (got > 0)
            last = traits_type::to_int_type(*std::next(s, got - 1));
        return got;
    }

    // Puts a character back through stdio: the one last taken if none is
    // given, as libstdc++'s synchronised buffer does.
    int_type pbackfail(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            c = last;
            if (traits_type::eq_int_type(c, traits_type::eof()))
                return c;
        }
        last = traits_type::eof();
        let_go();
        if (std::ungetc(traits_type::to_int_type(traits_type::to_char_type(c)), stdin) == EOF)
            return traits_type::eof();
        return c;
    }

    int sync() override
    {
        let_go();
        return std::fflush(stdin) == 0 ? 0 : -1;
    }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode /*which*/) override
    {
        let_go();
        int const whence = dir == std::ios_base::beg   ? SEEK_SET
                           : dir == std::ios_base::cur ? SEEK_CUR
                                                       : SEEK_END;
#if defined(__GLIBC__)
        // The 64-bit offsets of 32-bit systems too, as libstdc++'s own.
        if (fseeko64(stdin, off, whence) != 0)
            return {off_type { -1 }};
        return {ftello64(stdin)};
#else
        if (fseeko(stdin, off, whence) != 0)
            return {off_type{-1}};
        return {ftello(stdin)};
#endif
    }

    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        return seekoff(off_type{pos}, std::ios_base::beg, which);
    }

  private:
    // The character last taken, which an unget puts back.
    int_type last = traits_type::eof();
    // Unsynchronised, as the program has asked, the get area is what stdio
    // holds, from its read position on, and what the stream has read of it
    // goes to stdio only before stdio reads again: when the get area runs
    // out, on a seek, a sync, an fread or an ungetc of the stream's own, and
    // at exit. Known from the first read on, which the program's choice
    // comes before.
    enum class state : unsigned char { undecided, in_place, apart };
    state mode = state::undecided;

    void decide()
    {
        mode = state::in_place;
        if (unsynchronised() && std::atexit(hand_back_at_exit) == 0)
            mode = state::apart;
    }

#if defined(__GNUC__)
    [[gnu::noinline]]
#endif
    int_type
    underflow_otherwise()
    {
        if (mode == state::undecided)
            decide();
        if (mode == state::apart) {
            hand_back();
            if (!show())
                return traits_type::eof();
            return traits_type::to_int_type(*gptr());
        }
        auto const shown = stdio_held();
        if (shown.first != shown.last)
            return traits_type::to_int_type(*shown.first);
        int const c = next_char(false);
        return c == EOF ? traits_type::eof() : traits_type::to_int_type(static_cast<char>(c));
    }

#if defined(__GNUC__)
    [[gnu::noinline]]
#endif
    int_type
    uflow_otherwise()
    {
        if (mode == state::undecided)
            decide();
        if (mode == state::apart) {
            auto const c = underflow_otherwise();
            if (!traits_type::eq_int_type(c, traits_type::eof()))
                gbump(1);
            last = c;
            return c;
        }
        auto const shown = stdio_held();
        if (shown.first != shown.last) {
            last = traits_type::to_int_type(*shown.first);
            stdio_take(shown, std::next(shown.first));
            return last;
        }
        int const c = next_char(true);
        last = c == EOF ? traits_type::eof() : traits_type::to_int_type(static_cast<char>(c));
        return last;
    }

    // Makes what stdio holds the get area, after it has read more if it
    // holds nothing: false at the end of the input or on an error.
    bool show()
    {
        auto shown = stdio_held();
        if (shown.first == shown.last) {
            if (next_char(false) == EOF) {
                setg(nullptr, nullptr, nullptr);
                return false;
            }
            shown = stdio_held();
        }
#if defined(__GLIBC__)
        setg(stdin->_IO_read_ptr, stdin->_IO_read_ptr, stdin->_IO_read_end);
#else
        // The same bytes of the block, which the stream only reads.
        auto* const first = std::next(
            block().data(), std::distance(static_cast<char const*>(block().data()), shown.first));
        setg(first, first, std::next(first, std::distance(shown.first, shown.last)));
#endif
        return true;
    }

    // Hands back what the stream has read and lets go of the get area,
    // before stdio itself reads or seeks.
    void let_go()
    {
        if (mode == state::apart) {
            hand_back();
            setg(nullptr, nullptr, nullptr);
        }
    }
};

// std::cout's own stream buffer, through which it writes as before, but for
// a flush with nothing to flush: every read of the synchronised std::cin
// flushes std::cout, which it is tied to, and fflush takes stdout's lock
// even when nothing waits in its buffer, which cost more than reading the
// number. An fflush of nothing changes nothing and fails never.
class stdout_buffer : public std::streambuf {
  public:
    explicit stdout_buffer(std::streambuf* to) : own(to) {}

  protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return own->pubsync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
        return own->sputc(traits_type::to_char_type(c));
    }

    std::streamsize xsputn(char const* s, std::streamsize n) override
    {
        return own->sputn(s, n);
    }

    int sync() override
    {
        return __fpending(stdout) == 0 ? 0 : own->pubsync();
    }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override
    {
        return own->pubseekoff(off, dir, which);
    }

    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        return own->pubseekpos(pos, which);
    }

  private:
    std::streambuf* own;
};

// Never destroyed, so that std::cin can read until the very end.
stdio_buffer& buffer()
{
    alignas(stdio_buffer) static std::array<unsigned char, sizeof(stdio_buffer)> storage;
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory,cppcoreguidelines-avoid-non-const-global-variables)
    static auto* const b = new (storage.data()) stdio_buffer;
    return *b;
}

void hand_back_at_exit()
{
    buffer().hand_back();
}

bool install() noexcept
{
    int const error = errno;
#if defined(__GLIBC__)
    // A terminal's stdin stays line-buffered, so that reading it still
    // flushes line-buffered output first.
    bool const larger = isatty(fileno(stdin)) == 0;
#else
    bool const larger = true;
#endif
    errno = error;
    if (larger && std::setvbuf(stdin, block().data(), _IOFBF, block().size()) != 0)
        return false;
    auto* const b = &buffer();
    std::cin.rdbuf(b);
    if (std::cout.rdbuf() != nullptr) {
        alignas(stdout_buffer) static std::array<unsigned char, sizeof(stdout_buffer)> out;
        // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
        std::cout.rdbuf(new (out.data()) stdout_buffer(std::cout.rdbuf()));
    }
    // Without the memory for the facet, the library's own reads the numbers.
    try {
        std::cin.imbue(std::locale(std::cin.getloc(), new basic_decimal_get<stdio_buffer>(b)));
    } catch (std::bad_alloc const&) {
        return false;
    }
    return true;
}

bool const installed = install();

} // namespace
