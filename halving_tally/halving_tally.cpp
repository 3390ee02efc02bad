#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <new>
#include <numeric>
#include <tuple>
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

    // A key's charge depends only on how often it has come up: the first
    // cost, then half the last charge, never below 1. After 31 visits that
    // is 1 for every first cost (2^31 - 1 takes the longest), and a
    // negative first cost gives 1 from the second visit on, so a count of
    // visits that stops at 31 gives every charge from a table. A first cost
    // of 0 charges 0 and stores nothing: the key counts as never seen.
    constexpr int count_bits = 5;
    constexpr std::uint32_t count_mask = (std::uint32_t{1} << count_bits) - 1;
    constexpr std::uint32_t last_count = 31;
    std::array<std::int32_t, 32> charges{0, first_charge};
    static_assert(std::tuple_size_v<decltype(charges)> == last_count + 1);
    for (std::uint32_t n = 2; n <= last_count; ++n)
        charges.at(n) = std::max(charges.at(n - 1) >> 1, std::int32_t{1});

    // The cost table is an open-addressing hash table with linear probing
    // over h, a bijective 32-bit hash of the key, so that h stands for the
    // key. In a table of 2^b slots a key's home slot is the top b bits of
    // h, and its slot holds the other 32 - b bits, the distance d from the
    // home slot (b - 5 bits) and the count (5 bits); a count of 0 marks an
    // empty slot. The slot at p thus gives back h: its home is p - d, and
    // the home followed by the stored bits is h. A table grows when three
    // quarters of it are used, or when a key would land further from home
    // than its distance field holds, which only happens in tables of a few
    // thousand slots; new keys may also have it sized ahead (see the
    // batches below). The hash is drawn afresh for each run, so that no
    // fixed set of keys collides on every run; the output never depends on
    // it. The seed is the clocks and where address-space randomisation put
    // the stack and the library's data: unlike the system's entropy source,
    // which a sandbox may deny, none of them can fail.
    auto const ticks = [](auto clock) {
        return static_cast<std::uint64_t>(clock.now().time_since_epoch().count());
    };
    auto const where = [](void const* p) { return std::uint64_t{std::hash<void const*>{}(p)}; };
    std::uint64_t seed = ticks(std::chrono::system_clock{}) ^ ticks(std::chrono::steady_clock{}) ^
                         where(&count) ^ std::rotl(where(&std::cin), 32);
    // splitmix64: each call gives 64 well-mixed bits of the seed.
    auto const draw = [&seed] {
        auto z = seed += 0x9e3779b97f4a7c15;
        z = (z ^ z >> 30) * 0xbf58476d1ce4e5b9;
        z = (z ^ z >> 27) * 0x94d049bb133111eb;
        return z ^ z >> 31;
    };
    auto const salt = static_cast<std::uint32_t>(draw());
    auto const mul = static_cast<std::uint32_t>(draw()) | 1;
    // Each step is a bijection of 32-bit words: xor, multiplication by an
    // odd number, xor with a right shift.
    auto const hash = [salt, mul](std::uint32_t key) {
        auto x = (key ^ salt) * mul;
        x = (x ^ x >> 16) * 0x7feb352d;
        x = (x ^ x >> 15) * 0x846ca68b;
        return x ^ x >> 16;
    };
    using Table = std::vector<std::uint32_t>;
    // Keys in the order of their hash's top bits visit the table from one
    // end to the other, whatever its size.
    auto const home = [](Table const& table, int b, std::uint32_t h) {
        return static_cast<std::size_t>(std::uint64_t{h} >> (32 - b)) & (table.size() - 1);
    };
    // Where h goes in a table: its slot, or the empty slot where it would
    // go; the distance from home; and the slot's bits above the count that
    // stand for h there. A distance that the field cannot hold means that
    // h is not in the table and cannot go in.
    auto const find = [home](Table const& table, int b, std::uint32_t h) {
        auto const distance_bits = b - count_bits;
        auto const rest = static_cast<std::uint32_t>(h & ((std::uint64_t{1} << (32 - b)) - 1));
        auto const first = home(table, b, h);
        for (std::uint32_t d = 0; d < std::uint32_t{1} << distance_bits; ++d) {
            auto const i = (first + d) & (table.size() - 1);
            auto const tag = rest << distance_bits | d;
            if (table[i] == 0 || table[i] >> count_bits == tag)
                return std::tuple{i, d, tag};
        }
        return std::tuple{std::size_t{0}, std::uint32_t{1} << distance_bits, std::uint32_t{0}};
    };
    int table_bits = 10;
    Table slots(std::size_t{1} << table_bits);
    std::size_t used = 0;
    // Moves the keys into a table of 2^bits slots, or of the next size up in
    // which every key's distance fits. A table of 2^32 slots is as large as
    // a 32-bit hash allows, and on a 32-bit system a larger one can be more
    // than a vector may hold: both are running out of memory too.
    auto const resize = [&](int bits) {
        auto const b = table_bits;
        auto const distance_bits = b - count_bits;
        for (;; ++bits) {
            auto const more = bits - b;
            if (bits > 32 || slots.size() > slots.max_size() >> more)
                throw std::bad_alloc();
            Table grown(slots.size() << more);
            bool fits = true;
            for (std::size_t p = 0; p < slots.size() && fits; ++p) {
                auto const slot = slots[p];
                if (slot == 0)
                    continue;
                auto const d = slot >> count_bits & ((std::uint32_t{1} << distance_bits) - 1);
                auto const start = (p - d) & (slots.size() - 1);
                auto const h = static_cast<std::uint32_t>(std::uint64_t{start} << (32 - b) |
                                                          slot >> (count_bits + distance_bits));
                auto const [i, distance, tag] = find(grown, bits, h);
                fits = distance < std::uint32_t{1} << (bits - count_bits);
                if (fits)
                    grown[i] = tag << count_bits | (slot & count_mask);
            }
            if (fits) {
                slots.swap(grown);
                table_bits = bits;
                return;
            }
        }
    };
    // While keys come new (at least 7/8 of the last batch were), the items
    // left are likely new too: the table is then sized at once for the keys
    // held plus the items left, which saves the steps of growth in between,
    // each a rehash into fresh pages. The count alone is no bound, as the
    // input may end after a handful of keys. A table sized ahead is at most
    // four times the smallest one that holds the keys held, so that with the
    // batch buffers that follow its size it takes no more than four times
    // what the same keys take under their true count; or at most 2^21 slots
    // (8 MiB), since the program and a full batch of keys with its table
    // already take a quarter of that table with its buffers. Gives the size
    // in bits, or 0 where the table is not to be sized ahead.
    bool keys_new = false;
    auto const room = [](int bits) { return (std::uint64_t{1} << bits) / 4 * 3; };
    auto const ahead = [&](std::uint64_t keys, std::uint64_t more) {
        if (!keys_new)
            return 0;
        int needed = 0;
        while (room(needed) < keys)
            ++needed;
        auto const target = keys + more;
        int bits = table_bits;
        while (bits < 32 && room(bits) < target)
            ++bits;
        return bits > table_bits && bits <= std::max(needed + 2, 21) && room(bits) >= target ? bits
                                                                                             : 0;
    };
    // Otherwise small tables grow fourfold, which saves rehashing and fresh
    // pages, and large ones only double, so memory stays close to what the
    // keys need. A size ahead that cannot be had leaves the plain growth.
    auto const grow = [&](std::uint64_t more) {
        if (auto const bits = ahead(used + 1, more); bits != 0) {
            try {
                resize(bits);
                return;
            } catch (std::bad_alloc const&) {
            }
        }
        resize(table_bits + (table_bits < 20 ? 2 : 1));
    };
    // Charges the key whose hash is h, with `more` items still to come after
    // it, and returns what it was charged last and now.
    auto const visit = [&](std::uint32_t h, std::uint64_t more) {
        if (first_charge == 0)
            return std::array<std::int32_t, 2>{0, 0};
        for (;;) {
            auto const b = table_bits;
            auto const [i, distance, tag] = find(slots, b, h);
            if (distance == std::uint32_t{1} << (b - count_bits) ||
                (slots[i] == 0 && used + 1 > room(b))) {
                grow(more);
                continue;
            }
            auto& slot = slots[i];
            if (slot == 0) {
                ++used;
                slot = tag << count_bits;
            }
            auto const n = slot & count_mask;
            if (n < last_count)
                ++slot;
            return std::array{charges.at(n), charges.at(slot & count_mask)};
        }
    };

    // A key's charge depends only on how often it came up before, and the
    // total is a wrapping sum, so the keys may be charged in any order. They
    // are read in batches, and once the table is larger than the caches a
    // batch is charged grouped by the part of the table that its keys' slots
    // lie in, which turns random visits into a sweep. A batch and its
    // grouped copy take 512 KiB, or a quarter of the table's bytes once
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
    // The keys held before the batch.
    std::size_t held = 0;
    while (left > 0) {
        // A 32-bit program keeps the least batch, so that the buffers never
        // take address space that the table may need to grow into.
        auto const share =
            sizeof(std::size_t) < 8 ? std::size_t{0} : slots.size() >> fraction_shift;
        auto const wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, std::max(least_batch, share)));
        if (wanted > batch.size()) {
            // The buffers hold nothing between batches, so the old ones go
            // before the larger ones are made. Larger buffers only speed the
            // sweep up: without the memory for them a batch has the least
            // size.
            batch = Table();
            grouped = Table();
            try {
                batch.resize(wanted);
                grouped.resize(wanted);
            } catch (std::bad_alloc const&) {
                auto const least =
                    static_cast<std::size_t>(std::min<std::uint64_t>(left, least_batch));
                batch = Table();
                grouped = Table();
                batch.resize(least);
                grouped.resize(least);
            }
        }
        // A batch holds the keys' hashes: each key is hashed once, as it is
        // read.
        std::size_t n = 0;
        do {
            std::cin >> key;
            batch[n++] = hash(static_cast<std::uint32_t>(key));
        } while (n < batch.size() && n < left && std::cin.good());
        left -= n;
        if (read_error == 0 && std::ferror(stdin))
            read_error = errno;

        // A table that fits in a cache gains nothing from the order.
        bool const sweep = slots.size() >= std::size_t{1} << 17;
        if (sweep) {
            auto const group = [](std::uint32_t h) {
                return static_cast<std::size_t>(h >> (32 - group_bits));
            };
            std::fill(starts.begin(), starts.end(), 0);
            for (std::size_t j = 0; j < n; ++j)
                ++starts[group(batch[j]) + 1];
            std::partial_sum(starts.begin(), starts.end(), starts.begin());
            for (std::size_t j = 0; j < n; ++j)
                grouped[starts[group(batch[j])]++] = batch[j];
        }
        auto const& hashes = sweep ? grouped : batch;
        // Once the reads have ended, no item left brings a new key.
        auto const to_come = std::cin.good() ? left : 0;
        for (std::size_t j = 0; j < n; ++j) {
#if defined(__GNUC__)
            if (j + 32 < n)
                __builtin_prefetch(&slots[home(slots, table_bits, hashes[j + 32])], 1);
#endif
            auto const charge = visit(hashes[j], to_come + (n - j - 1))[1];
            total += static_cast<std::uint64_t>(std::int64_t{charge});
        }
        if (!std::cin.good())
            break;

        // The buffers go before the table is sized ahead, whose rehash holds
        // both tables at once; a size that cannot be had leaves the table as
        // it is, to grow as keys come.
        keys_new = 8 * (used - held) >= 7 * n;
        if (auto const bits = ahead(used, left); bits != 0) {
            batch = Table();
            grouped = Table();
            try {
                resize(bits);
            } catch (std::bad_alloc const&) {
            }
        }
        held = used;
    }
    // Once the input has ended or failed no read stores a key again, so
    // every remaining item is the last key read, and its charge settles
    // within a few dozen visits.
    auto const last = hash(static_cast<std::uint32_t>(key));
    // No new key comes now, whatever the count says.
    keys_new = false;
    while (left > 0) {
        auto const [old, charge] = visit(last, left - 1);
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
