// The halving tally over an ordered map, one key per iteration: the baseline
// that the hash table of halving_tally is measured against. It assumes
// well-formed input and stops at the first key that fails to read.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>

int main()
{
    std::int64_t count = 0;
    std::int64_t first = 0;
    std::cin >> count >> first;
    std::map<std::int32_t, std::int32_t> costs;
    std::int32_t key = 0;
    std::uint64_t total = 0;
    for (std::int64_t i = 0; i < count && std::cin >> key; ++i) {
        auto& charge = costs[key];
        charge = charge == 0 ? static_cast<std::int32_t>(first) : std::max(charge >> 1, 1);
        total += static_cast<std::uint64_t>(std::int64_t{charge});
    }
    std::cout << static_cast<std::int64_t>(total);
}
