#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

int main()
{
    std::ios_base::sync_with_stdio(false);
    std::cin.tie(nullptr);
    std::cout.tie(nullptr);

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
    auto const at = in->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (at != std::streampos(-1))
        in->pubseekpos(at, std::ios_base::in);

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
