// std::cin for the WebAssembly modules. Emscripten's libc++ reads standard
// input through stdio one character at a time, with getc, and an ungetc for
// every character it only peeks at; its num_get copies each number and
// converts it with strtoll. Here std::cin reads straight out of stdio's
// buffer, which reads 64 KiB at a time, and numbers are read in one pass
// (decimal-get.hpp). The stream still reads through stdio, so a read error
// sets stdin's error indicator and errno as before, and what the stream has
// consumed goes back to stdio before stdio reads again, on a seek, on a
// sync and at exit, where musl seeks a file given as standard input back to
// just after it.
#include "decimal-get.hpp"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <iostream>
#include <iterator>
#include <locale>
#include <new>
#include <stdio_ext.h>

namespace {

// What stdio reads standard input into; musl keeps its first 8 bytes for
// ungetc.
std::array<char, 65536 + 8>& block()
{
    static std::array<char, 65536 + 8> b;
    return b;
}

// The get area is what stdio holds of stdin, from its read position on.
class stdin_buffer : public open_buffer {
  public:
    void hand_back()
    {
        auto const consumed = std::distance(eback(), gptr());
        if (consumed > 0) {
            __freadptrinc(stdin, static_cast<std::size_t>(consumed));
            setg(gptr(), gptr(), egptr());
        }
    }

  protected:
    int_type underflow() override
    {
        hand_back();
        if (!show())
            return traits_type::eof();
        return traits_type::to_int_type(*gptr());
    }

    // A character put back before what stdio was handed goes back through
    // stdio.
    int_type pbackfail(int_type c) override
    {
        hand_back();
        if (traits_type::eq_int_type(c, traits_type::eof()) ||
            std::ungetc(traits_type::to_int_type(traits_type::to_char_type(c)), stdin) == EOF)
            return traits_type::eof();
        show();
        return c;
    }

    int sync() override
    {
        hand_back();
        return 0;
    }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode /*which*/) override
    {
        hand_back();
        if (off != 0 || dir != std::ios_base::cur) {
            // A seek drops what stdio has read ahead.
            setg(nullptr, nullptr, nullptr);
            int const whence = dir == std::ios_base::beg   ? SEEK_SET
                               : dir == std::ios_base::cur ? SEEK_CUR
                                                           : SEEK_END;
            if (fseeko(stdin, off, whence) != 0)
                return {off_type{-1}};
        }
        return {ftello(stdin)};
    }

    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        return seekoff(off_type{pos}, std::ios_base::beg, which);
    }

  private:
    // Makes what stdio holds of stdin the get area, after it has read more
    // if it holds nothing: false at the end of the input or on an error.
    bool show()
    {
        std::size_t n = 0;
        char const* held = __freadptr(stdin, &n);
        if (held == nullptr) {
            int const c = std::getc(stdin);
            if (c == EOF) {
                setg(nullptr, nullptr, nullptr);
                return false;
            }
            // What getc has just taken always goes back.
            static_cast<void>(std::ungetc(c, stdin));
            held = __freadptr(stdin, &n);
        }
        // The same bytes of the block, which the stream only reads.
        auto* const first = std::next(
            block().data(), std::distance(static_cast<char const*>(block().data()), held));
        setg(first, first, std::next(first, static_cast<std::ptrdiff_t>(n)));
        return true;
    }
};

stdin_buffer& buffer()
{
    static stdin_buffer b;
    return b;
}

void hand_back_at_exit()
{
    buffer().hand_back();
}

bool install() noexcept
{
    if (std::setvbuf(stdin, block().data(), _IOFBF, block().size()) != 0)
        return false;
    // Made before the exit handler is registered, so destroyed after it has
    // run.
    auto& b = buffer();
    if (std::atexit(hand_back_at_exit) != 0)
        return false;
    std::cin.rdbuf(&b);
    // Without the memory for the facet, libc++'s reads the numbers.
    try {
        std::cin.imbue(std::locale(std::cin.getloc(), new decimal_get(&b)));
    } catch (std::bad_alloc const&) {
        return false;
    }
    return true;
}

bool const installed = install();

} // namespace
