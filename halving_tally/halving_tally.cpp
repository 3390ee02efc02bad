#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>

int main()
{
    std::int64_t count = 0;
    std::int64_t first_cost = 0;
    std::cin >> count >> first_cost;
    auto const first_charge = static_cast<std::int32_t>(first_cost);

    std::map<std::int32_t, std::int32_t> costs;
    std::uint64_t total = 0;
    std::int32_t key = 0;
    for (auto left = count > 0 ? static_cast<std::uint64_t>(count) : 0; left > 0; --left) {
        if (std::cin.good())
            std::cin >> key;
        auto& charge = costs[key];
        auto const old = charge;
        charge = old == 0 ? first_charge : std::max(old >> 1, std::int32_t{1});
        auto const added = static_cast<std::uint64_t>(std::int64_t{charge});
        total += added;
        // Once the input has ended or failed no read stores a key again, so
        // every remaining item is this key, charged what it was charged now.
        if (!std::cin.good() && charge == old) {
            total += (left - 1) * added;
            break;
        }
    }

    if (std::ferror(stdin)) {
        std::cerr << "halving_tally: cannot read standard input: " << std::strerror(errno) << '\n';
        return 1;
    }
    std::cout << static_cast<std::int64_t>(total);
    if (!std::cout.flush()) {
        std::cerr << "halving_tally: cannot write standard output: " << std::strerror(errno)
                  << '\n';
        return 1;
    }
    return 0;
}
