// Reads its standard input to the end with std::cin >> and stdio by turns
// (getchar, scanf, fread, ungetc, and the stream's get, read and ignore),
// and writes what each read gave, one line each, and where stdin was left.
// Built once with the programs' std::cin and once with the standard
// library's own, it must write the same for every input: each byte read
// once and in order, whichever reads it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

int main()
{
    std::string out;
    auto const state = [&out] {
        out += std::cin.fail() ? " fail" : "";
        out += std::cin.eof() ? " eof" : "";
        out += '\n';
        std::cin.clear();
    };
    auto const shown = [](int c) { return c == EOF ? std::string("EOF") : std::to_string(c); };
    int ends = 0;
    for (std::uint32_t step = 0; ends < 12; ++step) {
        switch (step % 10) {
        case 0: {
            std::int32_t v = -1;
            std::cin >> v;
            out += "cin int " + std::to_string(v);
            state();
            break;
        }
        case 1: {
            int const c = std::getchar();
            out += "getchar " + shown(c) + '\n';
            break;
        }
        case 2:
        case 6: {
            std::int64_t v = -1;
            std::cin >> v;
            out += "cin int64 " + std::to_string(v);
            state();
            break;
        }
        case 3: {
            int v = -1;
            // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg,cert-err34-c)
            int const n = std::scanf("%d", &v);
            out += "scanf " + std::to_string(n) + ' ' + std::to_string(v) + '\n';
            break;
        }
        case 4: {
            std::array<char, 5> bytes{};
            auto const n = std::fread(bytes.data(), 1, bytes.size(), stdin);
            out += "fread " + std::string(bytes.data(), n) + '|' + '\n';
            break;
        }
        case 5: {
            int const c = std::cin.get();
            out += "cin get " + shown(c);
            state();
            break;
        }
        case 7: {
            // A character that was not there, read by the stream.
            static_cast<void>(std::ungetc('7', stdin));
            std::int64_t v = -1;
            std::cin >> v;
            out += "ungetc 7, cin " + std::to_string(v);
            state();
            break;
        }
        case 8: {
            std::array<char, 3> bytes{};
            std::cin.read(bytes.data(), bytes.size());
            out += "cin read " +
                   std::string(bytes.data(), static_cast<std::size_t>(std::cin.gcount())) + '|';
            state();
            break;
        }
        default: {
            std::cin.ignore(2);
            out += "cin ignore 2";
            state();
            break;
        }
        }
        if (std::feof(stdin) != 0)
            ++ends;
    }
    auto const at = std::ftell(stdin);
    std::cout << out << "at " << (at < 0 ? std::string("unseekable") : std::to_string(at))
              << (std::ferror(stdin) != 0 ? " error" : "") << '\n';
    return 0;
}
