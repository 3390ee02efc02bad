#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <vector>

int main()
{
    // The cost table is an open-addressing hash table with linear probing.
    // Each slot packs a key (high half) with its charge (low half); a charge
    // of 0 marks an empty slot, and a key charged 0 counts as never seen
    // anyway. The hash is drawn afresh for each run, so that no fixed set of
    // keys collides on every run; the output never depends on it.
    std::random_device entropy;
    std::uint64_t const mul = std::uint64_t{entropy()} << 32 | entropy() | 1;
    std::uint64_t const mix = std::uint64_t{entropy()} << 32 | entropy() | 1;
    int bits = 10;
    std::vector<std::uint64_t> slots(std::size_t{1} << bits);
    std::size_t used = 0;

    std::int64_t count = 0;
    std::int64_t first_cost = 0;
    std::cin >> count >> first_cost;
    auto const first_charge = static_cast<std::int32_t>(first_cost);

    std::uint64_t total = 0;
    std::int32_t key = 0;
    auto left = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    if (left > 0)
        std::cin >> key;
    while (left > 0) {
        auto const k = std::uint64_t{static_cast<std::uint32_t>(key)};
        // Read the next key before charging this one, so that its slot is
        // fetched from memory while this one is charged.
        bool const next = left > 1 && std::cin.good();
        if (next) {
            std::cin >> key;
#if defined(__GNUC__)
            auto const x = mul * static_cast<std::uint32_t>(key);
            __builtin_prefetch(&slots[((x ^ x >> 32) * mix) >> (64 - bits)]);
#endif
        }

        auto const mask = slots.size() - 1;
        auto const x = mul * k;
        auto i = static_cast<std::size_t>(((x ^ x >> 32) * mix) >> (64 - bits));
        while (slots[i] != 0 && slots[i] >> 32 != k)
            i = (i + 1) & mask;
        auto const old = static_cast<std::int32_t>(static_cast<std::uint32_t>(slots[i]));
        auto const charge = old == 0 ? first_charge : std::max(old >> 1, std::int32_t{1});
        bool const inserted = slots[i] == 0 && charge != 0;
        if (charge != 0)
            slots[i] = k << 32 | static_cast<std::uint32_t>(charge);
        if (inserted && ++used > slots.size() / 4 * 3) {
            // Small tables grow fourfold, which saves rehashing and fresh
            // pages; large ones only double, so memory stays close to what
            // the keys need.
            bits += bits < 20 ? 2 : 1;
            std::vector<std::uint64_t> grown(std::size_t{1} << bits);
            for (auto const slot : slots) {
                if (slot == 0)
                    continue;
                auto const y = mul * (slot >> 32);
                auto j = static_cast<std::size_t>(((y ^ y >> 32) * mix) >> (64 - bits));
                while (grown[j] != 0)
                    j = (j + 1) & (grown.size() - 1);
                grown[j] = slot;
            }
            slots.swap(grown);
        }

        auto const added = static_cast<std::uint64_t>(std::int64_t{charge});
        total += added;
        --left;
        // Once the input has ended or failed no read stores a key again, so
        // every remaining item is this key, charged what it was charged now.
        if (!next && charge == old) {
            total += left * added;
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
