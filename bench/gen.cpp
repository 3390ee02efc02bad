// Writes a benchmark input to standard output: gen WORKLOAD.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: gen random-1e6|sequential-1e6|multiples-1e6|few-1e7|random-1e7|"
                   "random-1e8|durations-1e7\n",
                   stderr);
        return 2;
    }
    char const* const w = argv[1];
    std::mt19937_64 rng(20261231);
    auto const keys = [&](long n, auto key) {
        std::printf("%ld 1000000000\n", n);
        for (long i = 0; i < n; ++i)
            std::printf("%d\n", static_cast<int>(key(i)));
    };
    if (std::strcmp(w, "random-1e6") == 0)
        keys(1'000'000, [&](long) { return static_cast<std::uint32_t>(rng()); });
    else if (std::strcmp(w, "sequential-1e6") == 0)
        keys(1'000'000, [](long i) { return i; });
    else if (std::strcmp(w, "multiples-1e6") == 0)
        keys(1'000'000, [](long i) { return i * 4096; });
    else if (std::strcmp(w, "few-1e7") == 0)
        keys(10'000'000, [&](long) { return rng() % 1000; });
    else if (std::strcmp(w, "random-1e7") == 0)
        keys(10'000'000, [&](long) { return static_cast<std::uint32_t>(rng()); });
    else if (std::strcmp(w, "random-1e8") == 0)
        keys(100'000'000, [&](long) { return static_cast<std::uint32_t>(rng()); });
    else if (std::strcmp(w, "durations-1e7") == 0) {
        std::printf("10000000 3\n");
        for (long i = 0; i < 10'000'000; ++i)
            std::printf("%ld\n", static_cast<long>(rng() % 100'000) - 50'000);
    } else {
        std::fprintf(stderr, "gen: unknown workload %s\n", w);
        return 2;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
