// The shortest number texts against the C++ library's own, where the native
// library has them; the web build's library has not, so both builds use ours.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/shortest.h"

using numbers::readDouble;
using numbers::readFloat;
using numbers::shortestText;

namespace {

template <class T>
std::string libraryText(T v) {
    char buf[64];
    return {buf, std::to_chars(buf, buf + sizeof buf, v).ptr};
}

template <class T>
std::vector<T> edgeValues() {
    using L = std::numeric_limits<T>;
    std::vector<T> values = {0,
                             -T(0),
                             1,
                             -1,
                             T(0.1),
                             T(0.2),
                             T(0.3),
                             T(1) / 3,
                             T(2) / 3,
                             T(123.456),
                             T(1e-7),
                             T(1e-5),
                             T(1e-4),
                             T(1e15),
                             T(1e16),
                             T(1e17),
                             T(1e21),
                             T(1e22),
                             T(1e23),
                             T(5e-324),
                             L::min(),
                             L::max(),
                             L::lowest(),
                             L::denorm_min(),
                             L::epsilon(),
                             T(9007199254740993.0),
                             T(0.000123),
                             T(123456789012.0),
                             T(2.5),
                             T(1e-300),
                             T(1.7e308),
                             L::infinity(),
                             -L::infinity()};
    // The powers of two, whose gap below is half the gap above.
    for (int e = L::min_exponent - L::digits; e < L::max_exponent; ++e) values.push_back(std::ldexp(T(1), e));
    return values;
}

// Random bit patterns over every exponent, and short decimals as people type
// them, both signs.
template <class T, class Bits>
std::vector<T> randomValues(size_t count) {
    std::mt19937_64 random(19);
    std::vector<T> values;
    for (size_t i = 0; i < count; ++i) {
        T v = std::bit_cast<T>(static_cast<Bits>(random()));
        if (std::isfinite(v)) values.push_back(v);
        const double decimal = static_cast<double>(random() % 100000) * std::pow(10.0, int(random() % 24) - 12);
        values.push_back(static_cast<T>(i % 2 ? decimal : -decimal));
    }
    return values;
}

template <class T>
void expectLibraryText(const std::vector<T>& values) {
    size_t differ = 0;
    for (T v : values) {
        if (shortestText(v) != libraryText(v) && ++differ <= 10)
            ADD_FAILURE() << shortestText(v) << " where the library writes " << libraryText(v);
    }
    EXPECT_EQ(differ, 0u);
}

}  // namespace

TEST(ShortestText, DoublesAsTheLibraryWritesThem) {
    expectLibraryText(edgeValues<double>());
    expectLibraryText(randomValues<double, uint64_t>(100000));
}

TEST(ShortestText, FloatsAsTheLibraryWritesThem) {
    expectLibraryText(edgeValues<float>());
    expectLibraryText(randomValues<float, uint32_t>(100000));
}

TEST(ShortestText, ReadBackAsTheLibraryReadsThem) {
    const char* texts[] = {"0",
                           "-0",
                           "1.5",
                           "-2.25",
                           ".5",
                           "5.",
                           "1e3",
                           "1E+03",
                           "2.5e-3",
                           "1e-50",
                           "1e40",
                           "1e400",
                           "1e-400",
                           "3.4028236e38",
                           "1.4e-45",
                           "",
                           "-",
                           ".",
                           "+1",
                           " 1",
                           "1 ",
                           "1e",
                           "1e+",
                           "0x10",
                           "1..2",
                           "123456789012345678901234567890",
                           "0.1000000000000000055511151231257827"};
    for (const std::string text : texts) {
        double d = 0;
        float f = 0;
        const char* end = text.data() + text.size();
        const auto dr = std::from_chars(text.data(), end, d);
        const auto fr = std::from_chars(text.data(), end, f);
        const bool dOk = dr.ec == std::errc() && dr.ptr == end;
        const bool fOk = fr.ec == std::errc() && fr.ptr == end;
        const auto ourD = readDouble(text);
        const auto ourF = readFloat(text);
        EXPECT_EQ(ourD.has_value(), dOk) << '"' << text << '"';
        EXPECT_EQ(ourF.has_value(), fOk) << '"' << text << '"';
        if (ourD && dOk) {
            EXPECT_EQ(std::bit_cast<uint64_t>(*ourD), std::bit_cast<uint64_t>(d)) << text;
        }
        if (ourF && fOk) {
            EXPECT_EQ(std::bit_cast<uint32_t>(*ourF), std::bit_cast<uint32_t>(f)) << text;
        }
    }
    // The library reads these too; a number field never holds them.
    EXPECT_FALSE(readDouble("inf"));
    EXPECT_FALSE(readFloat("nan"));
}
