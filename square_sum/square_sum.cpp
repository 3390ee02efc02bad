#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

int main()
{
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
    auto* const in = std::cin.rdbuf();
    auto const at = in->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (at != std::streampos(-1))
        in->pubseekpos(at, std::ios_base::in);

    std::cout << sum << '\n';
    if (!std::cout.flush()) {
        int const error = errno;
        std::cerr << "square_sum: cannot write standard output: " << std::strerror(error) << '\n';
        return 1;
    }
    return 0;
}
