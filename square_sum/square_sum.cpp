#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#if defined(_WIN32) && defined(__GLIBCXX__) && !defined(_UCRT)
#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <span>
#include <vector>
#endif

int main()
{
#if defined(_WIN32) && defined(__GLIBCXX__) && !defined(_UCRT)
    auto const offset_at_start = _lseeki64(0, 0, SEEK_CUR);
#endif
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    std::cin >> a >> b >> c;
    auto const ua = static_cast<std::uint32_t>(a);
    auto const ub = static_cast<std::uint32_t>(b);
    auto const uc = static_cast<std::uint32_t>(c);
    auto const sum = static_cast<std::int32_t>(ua * ua + ub * ub + uc * uc);

    // The streams are synchronised with stdio and read through it: a read
    // error sets stdin's error indicator, while the stream sees only an end.
    if (std::ferror(stdin)) {
        int const error = errno;
        std::cerr << "square_sum: cannot read standard input: " << std::strerror(error) << '\n';
        return 1;
    }
    // Standard input is read ahead in blocks. Seeking to where the reads
    // stopped leaves a file given as standard input just after the last
    // character read, for whoever reads it next.
#if defined(_WIN32) && defined(__GLIBCXX__) && !defined(_UCRT)
    // On a file, where the reads stopped is found from where the file was at
    // the start, where the C runtime's reads have taken it and how many
    // characters stdin's buffer still holds; a pipe or a console has no
    // offset.
    auto const reads_end = _lseeki64(0, 0, SEEK_CUR);
    if (offset_at_start >= 0 && reads_end >= offset_at_start) {
        std::int64_t const buffered = std::max(stdin->_cnt, 0);
        // Reads standard input into `bytes` as they are in the file, from
        // offset `from`, and returns how many it read.
        auto const read_at = [](std::int64_t from, std::span<char> bytes) -> std::size_t {
            if (_lseeki64(0, from, SEEK_SET) != from)
                return 0;
            std::size_t got = 0;
            while (got < bytes.size()) {
                auto const rest = bytes.subspan(got);
                auto const want =
                    static_cast<unsigned>(std::min<std::size_t>(rest.size(), 1 << 16));
                int const n = _read(0, rest.data(), want);
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
            return got;
        };

        // Synchronised, the stream reads through stdin's buffer, which the C
        // runtime fills with _read: in text mode that hands on a CR LF as a
        // line feed, stops at a Ctrl-Z byte though it may have read the file
        // past it, and swallows a carriage return that ends a read when a
        // line feed follows, which the next read hands on. Where the reads
        // stopped is thus found in the file's own bytes: from the end of
        // what the last read handed on, back over the characters that the
        // buffer still holds.
        auto const file_offset = [&read_at](std::int64_t start, std::int64_t end,
                                            std::int64_t kept) {
            // A Ctrl-Z can only be in the last read, or the reads would have
            // stopped there: the first after where that read may have begun
            // is the one. A read fills at most the buffer, from at most twice
            // as many bytes (a CR LF is one character) and one more.
            auto const last_read = std::int64_t{std::max(stdin->_bufsiz, 0)} + 1;
            std::vector<char> bytes(std::size_t{1} << 16);
            auto stop = end;
            for (auto pos = std::max(start, end - 2 * last_read); pos < end;) {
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
            // Each character held is one byte, or two for a CR LF; the byte at
            // the stop shows whether a carriage return before it was swallowed.
            auto const from = std::max(start, stop - 2 * kept - 1);
            auto const size = static_cast<std::size_t>(stop - from);
            bytes.resize(size + 1);
            auto const got = read_at(from, bytes);
            if (got < size)
                return start;
            auto i = size;
            if (got > size && bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r')
                --i;
            for (; kept > 0 && i > 0; --kept)
                if (bytes[--i] == '\n' && i > 0 && bytes[i - 1] == '\r')
                    --i;
            return from + static_cast<std::int64_t>(i);
        };

        int const mode = _setmode(0, _O_BINARY);
        auto const at =
            mode < 0 ? offset_at_start : file_offset(offset_at_start, reads_end, buffered);
        if (mode >= 0)
            _setmode(0, mode);
        std::cin.rdbuf()->pubseekpos(at, std::ios_base::in);
    }
#else
    auto* const in = std::cin.rdbuf();
    auto const at = in->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (at != std::streampos(-1))
        in->pubseekpos(at, std::ios_base::in);
#endif

    std::cout << sum << '\n';
    if (!std::cout.flush()) {
        int const error = errno;
        std::cerr << "square_sum: cannot write standard output: " << std::strerror(error) << '\n';
        return 1;
    }
    return 0;
}
