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

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <iostream>
#include <locale>
#include <stdio_ext.h>
#include <streambuf>

namespace {

// The get area is what stdio holds of stdin, from its read position on;
// stdio's read position stands at `handed`.
class stdin_buffer : public open_buffer {
  public:
    void hand_back()
    {
        auto* const at = gptr();
        if (at > handed)
            __freadptrinc(stdin, static_cast<std::size_t>(at - handed));
        // Characters put back below it go back through stdio too.
        for (auto* p = handed; p > at;)
            std::ungetc(static_cast<unsigned char>(*--p), stdin);
        handed = at;
    }

  protected:
    int_type underflow() override
    {
        hand_back();
        if (!show())
            return traits_type::eof();
        return traits_type::to_int_type(*gptr());
    }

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

    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override
    {
        hand_back();
        if (off != 0 || dir != std::ios_base::cur) {
            // A seek drops what stdio has read ahead.
            drop();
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
    char* handed = nullptr;

    void drop()
    {
        setg(nullptr, nullptr, nullptr);
        handed = nullptr;
    }

    // Makes what stdio holds of stdin the get area, after it has read more
    // if it holds nothing: false at the end of the input or on an error.
    bool show()
    {
        std::size_t n = 0;
        char const* p = __freadptr(stdin, &n);
        if (p == nullptr) {
            int const c = std::getc(stdin);
            if (c == EOF) {
                drop();
                return false;
            }
            std::ungetc(c, stdin);
            p = __freadptr(stdin, &n);
        }
        // The stream only reads the get area.
        auto* const begin = const_cast<char*>(p);
        setg(begin, begin, begin + n);
        handed = begin;
        return true;
    }
};

// Never destroyed: std::cin may read up to exit.
stdin_buffer* buffer = nullptr;

void hand_back_at_exit()
{
    buffer->hand_back();
}

bool const installed = [] {
    // musl keeps the first 8 bytes for ungetc.
    static char block[65536 + 8];
    std::setvbuf(stdin, block, _IOFBF, sizeof block);
    buffer = new stdin_buffer;
    std::cin.rdbuf(buffer);
    std::cin.imbue(std::locale(std::cin.getloc(), new decimal_get(buffer)));
    decimal_get::watch(std::cin);
    return std::atexit(hand_back_at_exit) == 0;
}();

} // namespace
