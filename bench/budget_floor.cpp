// Reads what time_budget reads, with the same stream configuration, and does
// nothing else: the least work any time_budget must do.
#include <cstdint>
#include <iostream>

int main()
{
    std::ios_base::sync_with_stdio(false);
    std::cin.tie(nullptr);
    std::cout.tie(nullptr);
    std::int64_t count = 0;
    std::int64_t units = 0;
    std::cin >> count >> units;
    std::int64_t duration = 0;
    std::uint64_t sum = 0;
    for (std::int64_t i = 0; i < count && std::cin >> duration; ++i)
        sum += static_cast<std::uint64_t>(duration);
    std::cout << sum;
}
