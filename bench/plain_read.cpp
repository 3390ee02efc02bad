// Reads what halving_tally and time_budget read, a count, a second number
// and as many numbers as the count says, with read(2) in blocks of 64 KiB
// and the digits parsed by hand, and does nothing else: how fast the input
// itself can be read, without streams or stdio.
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <unistd.h>

int main()
{
    std::array<char, 65536> block{};
    std::uint64_t sum = 0;
    std::uint64_t value = 0;
    std::uint64_t numbers = 0;
    std::uint64_t wanted = 2;
    bool negative = false;
    bool digits = false;
    for (;;) {
        auto const n = read(0, block.data(), block.size());
        if (n <= 0)
            break;
        for (auto const c : std::span(block).first(static_cast<std::size_t>(n))) {
            auto const d = static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
            if (d < 10) {
                value = value * 10 + d;
                digits = true;
                continue;
            }
            if (digits) {
                auto const v = negative ? std::uint64_t{0} - value : value;
                if (numbers == 0)
                    wanted += v;
                else if (numbers > 1)
                    sum += v;
                ++numbers;
                value = 0;
                digits = false;
            }
            negative = c == '-';
        }
        if (numbers >= wanted)
            break;
    }
    if (digits)
        sum += negative ? std::uint64_t{0} - value : value;
    std::printf("%llu", static_cast<unsigned long long>(sum));
}
