// Reads what halving_tally reads, with the same stream configuration, and
// does nothing else: the least work any halving_tally must do. Built with
// UNSYNCHRONISED, it reads as time_budget does instead.
#include <cstdint>
#include <iostream>

int main()
{
#ifdef UNSYNCHRONISED
    std::ios_base::sync_with_stdio(false);
    std::cin.tie(nullptr);
#endif
    std::int64_t count = 0;
    std::int64_t first = 0;
    std::cin >> count >> first;
    std::int32_t key = 0;
    std::uint32_t sum = 0;
    for (std::int64_t i = 0; i < count && std::cin >> key; ++i)
        sum += static_cast<std::uint32_t>(key);
    std::cout << sum;
}
