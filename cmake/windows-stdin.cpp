// Where a Windows program's reads of standard input stopped, for the
// programs built with MinGW-w64 and libstdc++, linked in beside them and
// installed before main by a static initialiser. Each program ends with a
// seek of std::cin to where its reads stopped (pubseekoff(0, cur), then
// pubseekpos), so that a file given as standard input is left just after
// the last character read. The C runtime reads a file in text mode: _read
// hands on a CR LF as a line feed, stops at a Ctrl-Z byte though it may
// have read the file past it, and swallows a carriage return that ends a
// read when a line feed follows, which the next read hands on. So the
// characters that stdio or libstdc++ hold are not the file's bytes, and
// neither library's offset is that place. Here the tell that starts the
// seek finds it in the file's own bytes, from where the file was before
// main, where the reads have left the descriptor and how many characters
// are still held:
//
// - the synchronised std::cin gets libstdc++'s own stream buffer over
//   stdin, with that tell: stdin's FILE shows the characters it holds
//   (_cnt) in msvcrt; the UCRT's does not, and there std::cin keeps the
//   runtime's own offset;
// - an unsynchronised std::cin reads the stdio_filebuf that libstdc++ makes
//   in sync_with_stdio(false), inside main. At the first number it reads, a
//   num_get of its locale puts a stream buffer in front of that one, which
//   passes every character through and has that tell, from the characters
//   that libstdc++ counts it holds;
// - at exit, if such a program has read no number, so that nothing stands
//   in front of its buffer, its descriptor is moved to that place, where
//   the reads have ended and hold nothing.
//
// Where the file has no offset (a pipe, a console), the tell fails, as
// the library's own does, and the program does not seek.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ext/stdio_sync_filebuf.h>
#include <fcntl.h>
#include <fstream>
#include <io.h>
#include <ios>
#include <iostream>
#include <locale>
#include <new>
#include <span>
#include <streambuf>
#include <vector>

namespace {

// Where standard input was before main; negative where it has no offset.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::int64_t start = -1;

// Reads standard input into `bytes` as they are in the file, from offset
// `from`, and returns how many it read.
std::size_t read_at(std::int64_t from, std::span<char> bytes)
{
    if (_lseeki64(0, from, SEEK_SET) != from)
        return 0;
    std::size_t got = 0;
    while (got < bytes.size()) {
        auto const rest = bytes.subspan(got);
        auto const want = static_cast<unsigned>(std::min<std::size_t>(rest.size(), 1 << 16));
        int const n = _read(0, rest.data(), want);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// Where in the file the reads stopped, the descriptor in binary mode: the
// last read left it at `end` with `held` characters still held, and a
// Ctrl-Z, which only the last read can have met, is looked for from
// `search_from` on.
std::int64_t file_offset(std::int64_t search_from, std::int64_t end, std::int64_t held)
{
    std::vector<char> bytes(std::size_t{1} << 16);
    auto stop = end;
    for (auto pos = search_from; pos < end;) {
        auto const want = std::min(static_cast<std::int64_t>(bytes.size()), end - pos);
        auto const block = std::span(bytes).first(
            read_at(pos, std::span(bytes).first(static_cast<std::size_t>(want))));
        if (block.empty())
            return start;
        auto const z = std::ranges::find(block, '\x1a');
        if (z != block.end()) {
            stop = pos + (z - block.begin());
            break;
        }
        pos += static_cast<std::int64_t>(block.size());
    }
    // Each character held is one byte, or two for a CR LF; the byte at the
    // stop shows whether a carriage return before it was swallowed.
    auto const from = std::max(start, stop - 2 * held - 1);
    auto const size = static_cast<std::size_t>(stop - from);
    bytes.resize(size + 1);
    auto const got = read_at(from, bytes);
    if (got < size)
        return start;
    auto i = size;
    if (got > size && bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r')
        --i;
    for (; held > 0 && i > 0; --held)
        if (bytes[--i] == '\n' && i > 0 && bytes[i - 1] == '\r')
            --i;
    return from + static_cast<std::int64_t>(i);
}

// The same, found with the descriptor in binary mode for a moment, then put
// back where the reads left it, as a tell moves nothing (though the C
// runtime forgets a Ctrl-Z that its reads stopped at, as on any seek).
std::streampos stopped_at(std::int64_t search_from, std::int64_t end, std::int64_t held)
{
    int const mode = _setmode(0, _O_BINARY);
    if (mode < 0)
        return start;
    auto const at = file_offset(search_from, end, held);
    _lseeki64(0, end, SEEK_SET);
    _setmode(0, mode);
    return at;
}

// A tell of the read position, as the programs' closing seek starts with.
bool tells_where_reads_stopped(std::streamoff off, std::ios_base::seekdir dir,
                               std::ios_base::openmode which)
{
    return off == 0 && dir == std::ios_base::cur && (which & std::ios_base::in) != 0;
}

#if !defined(_UCRT)
// libstdc++'s stream buffer of the synchronised std::cin, which reads
// through stdin's FILE one character at a time.
class synchronised_stdin : public __gnu_cxx::stdio_sync_filebuf<char> {
  public:
    synchronised_stdin() : stdio_sync_filebuf(stdin) {}

  protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override
    {
        if (!tells_where_reads_stopped(off, dir, which))
            return stdio_sync_filebuf::seekoff(off, dir, which);
        auto const end = _lseeki64(0, 0, SEEK_CUR);
        if (start < 0 || end < start)
            return pos_type(off_type(-1));
        // A Ctrl-Z can only be in the last read, which filled at most
        // stdin's buffer, from at most twice as many bytes (a CR LF is one
        // character) and one more: the first after where it may have begun
        // is the one.
        auto const last_read = std::int64_t{std::max(stdin->_bufsiz, 0)} + 1;
        return stopped_at(std::max(start, end - 2 * last_read), end,
                          std::int64_t{std::max(stdin->_cnt, 0)});
    }
};
#endif

// In front of the stream buffer of an unsynchronised std::cin: passes
// every character through, and tells where its reads stopped.
class unsynchronised_stdin : public std::streambuf {
  public:
    explicit unsynchronised_stdin(std::streambuf* b) : own(b) {}

  protected:
    int_type underflow() override
    {
        return own->sgetc();
    }

    int_type uflow() override
    {
        return own->sbumpc();
    }

    int_type pbackfail(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return own->sungetc();
        return own->sputbackc(traits_type::to_char_type(c));
    }

    std::streamsize showmanyc() override
    {
        return own->in_avail();
    }

    std::streamsize xsgetn(char_type* s, std::streamsize n) override
    {
        return own->sgetn(s, n);
    }

    int sync() override
    {
        return own->pubsync();
    }

    void imbue(std::locale const& loc) override
    {
        own->pubimbue(loc);
    }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override
    {
        auto const counted = own->pubseekoff(off, dir, which);
        if (!tells_where_reads_stopped(off, dir, which) || counted == pos_type(off_type(-1)))
            return counted;
        // libstdc++ counts each character it holds as one byte.
        auto const end = _lseeki64(0, 0, SEEK_CUR);
        auto const at = off_type(counted);
        if (start < 0 || end < at || at < start)
            return counted;
        return stopped_at(start, end, end - at);
    }

    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        return own->pubseekpos(pos, which);
    }

  private:
    std::streambuf* own;
};

// The buffers put in std::cin, never destroyed, so that it can read until
// the very end.
#if !defined(_UCRT)
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::streambuf* synchronised = nullptr;
#endif
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::streambuf* front = nullptr;

// The stream buffer that an unsynchronised std::cin reads: a file buffer
// that is neither of those above.
std::streambuf* unsynchronised()
{
    auto* const b = std::cin.rdbuf();
#if !defined(_UCRT)
    if (b == synchronised)
        return nullptr;
#endif
    if (b == nullptr || b == front || dynamic_cast<std::filebuf*>(b) == nullptr)
        return nullptr;
    return b;
}

void put_in_front()
{
    // A program chooses its synchronisation before it reads: its first
    // number decides.
    static bool decided = false;
    if (decided)
        return;
    decided = true;
    if (auto* const b = unsynchronised()) {
        alignas(unsynchronised_stdin) static std::array<unsigned char, sizeof(unsynchronised_stdin)>
            storage;
        // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
        front = new (storage.data()) unsynchronised_stdin(b);
        std::cin.rdbuf(front);
    }
}

// std::cin's num_get: reads as the library's own, then puts the buffer
// above in front of an unsynchronised std::cin's. A read into an int, a
// long or a long long, the programs' numbers, comes here.
class number_reads : public std::num_get<char> {
  protected:
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     long& v) const override
    {
        return seen(io, std::num_get<char>::do_get(in, end, io, err, v));
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     long long& v) const override
    {
        return seen(io, std::num_get<char>::do_get(in, end, io, err, v));
    }

  private:
    static iter_type seen(std::ios_base const& io, iter_type read_to)
    {
        // The stream is good here, so rdbuf's clear() changes nothing.
        if (&io == &std::cin)
            put_in_front();
        return read_to;
    }
};

void at_exit()
{
    // A program that has failed to read has not sought either.
    auto* const b = unsynchronised();
    if (b == nullptr || std::cin.bad() || std::ferror(stdin))
        return;
    try {
        unsynchronised_stdin over(b);
        auto const at = over.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
        if (at != std::streampos(-1))
            over.pubseekpos(at, std::ios_base::in);
    } catch (std::bad_alloc const&) {
        // Left where the reads left it.
    }
}

bool install() noexcept
{
    int const error = errno;
    start = _lseeki64(0, 0, SEEK_CUR);
#if !defined(_UCRT)
    alignas(synchronised_stdin) static std::array<unsigned char, sizeof(synchronised_stdin)>
        storage;
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
    synchronised = new (storage.data()) synchronised_stdin;
    std::cin.rdbuf(synchronised);
#endif
    bool ok = std::atexit(at_exit) == 0;
    // Without the memory for the facet, an unsynchronised std::cin keeps the
    // library's own offset.
    try {
        std::cin.imbue(std::locale(std::cin.getloc(), new number_reads));
    } catch (std::bad_alloc const&) {
        ok = false;
    }
    errno = error;
    return ok;
}

bool const installed = install();

} // namespace
