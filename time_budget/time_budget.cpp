#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#if defined(_WIN32) && defined(__GLIBCXX__)
#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <span>
#include <vector>
#endif

int main()
{
    std::ios_base::sync_with_stdio(false);
    std::cin.tie(nullptr);
    std::cout.tie(nullptr);
#if defined(_WIN32) && defined(__GLIBCXX__)
    auto const offset_at_start = _lseeki64(0, 0, SEEK_CUR);
#endif

    std::int64_t count = 0;
    std::int64_t units = 0;
    std::cin >> count >> units;
    auto total = static_cast<std::uint64_t>(units) * 90;
    std::int64_t duration = 0;
    auto left = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    for (; left > 0 && std::cin.good(); --left) {
        std::cin >> duration;
        total += static_cast<std::uint64_t>(duration);
    }
    // Once the input has ended or failed no read stores a duration again, so
    // each remaining item adds the last one read.
    total += left * static_cast<std::uint64_t>(duration);

    // Unsynchronised, libstdc++ reads the descriptor itself and a read error
    // makes the stream bad; libc++ still reads through stdio, and there only
    // stdin's error indicator shows it.
    if (std::cin.bad() || std::ferror(stdin)) {
        int const error = errno;
        std::cerr << "time_budget: cannot read standard input: " << std::strerror(error) << '\n';
        return 1;
    }
    // Standard input is read ahead in blocks. Seeking to where the reads
    // stopped leaves a file given as standard input just after the last
    // character read, for whoever reads it next.
    auto* const in = std::cin.rdbuf();
    auto at = in->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (at != std::streampos(-1)) {
#if defined(_WIN32) && defined(__GLIBCXX__)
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

        // Unsynchronised, libstdc++ reads standard input with the C runtime's
        // _read, which in text mode hands on a CR LF as a line feed, stops at
        // a Ctrl-Z byte though it may have read the file past it, and
        // swallows a carriage return that ends a read when a line feed
        // follows, which the next read hands on. libstdc++ counts each
        // character it holds as one byte, so where its reads stopped is found
        // in the file's own bytes: from the end of what the last read handed
        // on, back over the characters still held.
        auto const file_offset = [&read_at](std::int64_t start, std::int64_t end,
                                            std::int64_t held) {
            // A Ctrl-Z can only be in the last read, or the reads would have
            // stopped there; the first since the start is the one.
            std::vector<char> bytes(std::size_t{1} << 16);
            auto stop = end;
            for (auto pos = start; pos < end;) {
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
        };

        // Where the file given as standard input was read to, from where it
        // was at the start and where libstdc++ counts that its reads stopped.
        auto const unread_offset = [&file_offset](std::int64_t start, std::int64_t counted) {
            auto const end = _lseeki64(0, 0, SEEK_CUR);
            if (start < 0 || end < counted || counted < start)
                return counted;
            int const mode = _setmode(0, _O_BINARY);
            if (mode < 0)
                return start;
            auto const found = file_offset(start, end, end - counted);
            _setmode(0, mode);
            return found;
        };
        at = unread_offset(offset_at_start, at);
#endif
        in->pubseekpos(at, std::ios_base::in);
    }

    if (static_cast<std::int64_t>(total) <= 1800) {
        auto const rest = static_cast<std::int64_t>(1800 - total);
        std::cout << rest / 60 << ' ' << rest % 60;
    } else {
        std::cout << "-1\n";
    }
    if (!std::cout.flush()) {
        int const error = errno;
        std::cerr << "time_budget: cannot write standard output: " << std::strerror(error) << '\n';
        return 1;
    }
    return 0;
}
