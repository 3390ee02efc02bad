#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <numeric>
#include <vector>

int main()
try {
    std::int64_t count = 0;
    std::int64_t first_cost = 0;
    std::cin >> count >> first_cost;
    // The streams are synchronised with stdio and read through it: a read
    // error sets stdin's error indicator, while the stream sees only an end.
    // Its error number is taken as soon as a read has shown it.
    int read_error = std::ferror(stdin) ? errno : 0;
    auto const first_charge = static_cast<std::int32_t>(first_cost);

    // The cost table is an open-addressing hash table with linear probing.
    // Each slot packs a key (high half) with its charge (low half); a charge
    // of 0 marks an empty slot, and a key charged 0 counts as never seen
    // anyway. The hash is drawn afresh for each run, so that no fixed set of
    // keys collides on every run; the output never depends on it. The seed
    // is the clocks and where address-space randomisation put the stack and
    // the library's data: unlike the system's entropy source, which a
    // sandbox may deny, none of them can fail.
    auto const ticks = [](auto clock) {
        return static_cast<std::uint64_t>(clock.now().time_since_epoch().count());
    };
    std::uint64_t seed = ticks(std::chrono::system_clock{}) ^ ticks(std::chrono::steady_clock{}) ^
                         std::bit_cast<std::uintptr_t>(&count) ^
                         std::rotl(std::uint64_t{std::bit_cast<std::uintptr_t>(&std::cin)}, 32);
    // splitmix64: each call gives 64 well-mixed bits of the seed.
    auto const draw = [&seed] {
        auto z = seed += 0x9e3779b97f4a7c15;
        z = (z ^ z >> 30) * 0xbf58476d1ce4e5b9;
        z = (z ^ z >> 27) * 0x94d049bb133111eb;
        return z ^ z >> 31;
    };
    std::uint64_t const mul = draw() | 1;
    std::uint64_t const mix = draw() | 1;
    auto const hash = [mul, mix](std::uint64_t key) {
        auto const x = mul * key;
        return (x ^ x >> 32) * mix;
    };
    using Table = std::vector<std::uint64_t>;
    // A key's first slot is the top bits of its hash, so keys in the order
    // of their hash's top bits visit the table from one end to the other,
    // whatever its size.
    auto const home = [hash](Table const& table, std::uint64_t key) {
        return static_cast<std::size_t>(hash(key) >> (64 - std::countr_zero(table.size())));
    };
    // The slot that holds a key, or the empty slot where it would go.
    auto const find = [home](Table const& table, std::uint64_t key) {
        auto i = home(table, key);
        while (table[i] != 0 && table[i] >> 32 != key)
            i = (i + 1) & (table.size() - 1);
        return i;
    };
    Table slots(1024);
    std::size_t used = 0;
    // Charges a key, and returns what it was charged last and now.
    auto const visit = [&](std::uint64_t key) {
        auto const i = find(slots, key);
        auto const old = static_cast<std::int32_t>(static_cast<std::uint32_t>(slots[i]));
        auto const charge = old == 0 ? first_charge : std::max(old >> 1, std::int32_t{1});
        bool const inserted = slots[i] == 0 && charge != 0;
        if (charge != 0)
            slots[i] = key << 32 | static_cast<std::uint32_t>(charge);
        if (inserted && ++used > slots.size() / 4 * 3) {
            // Small tables grow fourfold, which saves rehashing and fresh
            // pages; large ones only double, so memory stays close to what
            // the keys need. On a 32-bit system the next size can be more
            // than a vector may hold, which is running out of memory too.
            std::size_t const factor = slots.size() < std::size_t{1} << 20 ? 4 : 2;
            if (slots.size() > slots.max_size() / factor)
                throw std::bad_alloc();
            Table grown(slots.size() * factor);
            for (auto const slot : slots)
                if (slot != 0)
                    grown[find(grown, slot >> 32)] = slot;
            slots.swap(grown);
        }
        return std::array{old, charge};
    };

    // A key's charge depends only on how often it came up before, and the
    // total is a wrapping sum, so the keys may be charged in any order. They
    // are read in batches, and once the table is larger than the caches a
    // batch is charged grouped by the part of the table that its keys' slots
    // lie in, which turns random visits into a sweep. A batch and its
    // grouped copy take 512 KiB, or an eighth of the table's bytes once
    // that is more.
    constexpr std::size_t least_batch = 65536;
    constexpr int fraction_shift = 3;
    constexpr int group_bits = 12;
    std::uint64_t total = 0;
    auto left = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    std::vector<std::uint32_t> batch;
    std::vector<std::uint32_t> grouped;
    std::vector<std::size_t> starts((std::size_t{1} << group_bits) + 1);
    std::int32_t key = 0;
    while (left > 0) {
        // A 32-bit program keeps the least batch, so that the buffers never
        // take address space that the table may need to grow into.
        auto const share =
            sizeof(std::size_t) < 8 ? std::size_t{0} : slots.size() >> fraction_shift;
        auto const wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, std::max(least_batch, share)));
        if (wanted > batch.size()) {
            // Larger buffers only speed the sweep up: without the memory for
            // them a batch keeps the size it has.
            try {
                std::vector<std::uint32_t> more(wanted);
                std::vector<std::uint32_t> more_grouped(wanted);
                batch.swap(more);
                grouped.swap(more_grouped);
            } catch (std::bad_alloc const&) {
                if (batch.empty())
                    throw;
            }
        }
        std::size_t n = 0;
        do {
            std::cin >> key;
            batch[n++] = static_cast<std::uint32_t>(key);
        } while (n < batch.size() && n < left && std::cin.good());
        left -= n;
        if (read_error == 0 && std::ferror(stdin))
            read_error = errno;

        // A table that fits in a cache gains nothing from the order.
        bool const sweep = slots.size() >= std::size_t{1} << 17;
        if (sweep) {
            auto const group = [hash](std::uint64_t k) {
                return static_cast<std::size_t>(hash(k) >> (64 - group_bits));
            };
            std::fill(starts.begin(), starts.end(), 0);
            for (std::size_t j = 0; j < n; ++j)
                ++starts[group(batch[j]) + 1];
            std::partial_sum(starts.begin(), starts.end(), starts.begin());
            for (std::size_t j = 0; j < n; ++j)
                grouped[starts[group(batch[j])]++] = batch[j];
        }
        auto const& keys = sweep ? grouped : batch;
        for (std::size_t j = 0; j < n; ++j) {
#if defined(__GNUC__)
            if (j + 16 < n)
                __builtin_prefetch(&slots[home(slots, keys[j + 16])]);
#endif
            total += static_cast<std::uint64_t>(std::int64_t{visit(keys[j])[1]});
        }
        if (!std::cin.good())
            break;
    }
    // Once the input has ended or failed no read stores a key again, so
    // every remaining item is the last key read, and its charge settles
    // within a few dozen visits.
    while (left > 0) {
        auto const [old, charge] = visit(static_cast<std::uint32_t>(key));
        auto const added = static_cast<std::uint64_t>(std::int64_t{charge});
        total += added;
        --left;
        if (charge == old) {
            total += left * added;
            break;
        }
    }

    if (std::ferror(stdin)) {
        std::cerr << "halving_tally: cannot read standard input: " << std::strerror(read_error)
                  << '\n';
        return 1;
    }
    // Standard input is read ahead in blocks. Seeking to where the reads
    // stopped leaves a file given as standard input just after the last
    // character read, for whoever reads it next.
    auto* const in = std::cin.rdbuf();
    auto const at = in->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (at != std::streampos(-1))
        in->pubseekpos(at, std::ios_base::in);

    std::cout << static_cast<std::int64_t>(total);
    if (!std::cout.flush()) {
        int const error = errno;
        std::cerr << "halving_tally: cannot write standard output: " << std::strerror(error)
                  << '\n';
        return 1;
    }
    return 0;
} catch (std::bad_alloc const&) {
    std::cerr << "halving_tally: out of memory\n";
    return 1;
}
