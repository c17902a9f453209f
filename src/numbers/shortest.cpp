#include "numbers/shortest.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace numbers {

namespace {

template <class T>
T readBack(const char* s) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(s, nullptr);
    else
        return std::strtod(s, nullptr);
}

// The significant digits of `v` (> 0, finite) and the power of ten of the
// first, as few digits as read back to `v`. The correctly rounded digits are
// the nearest, but next to a power of two the gap below is half the gap
// above, so a neighbour in the last digit may read back where they do not.
template <class T>
void shortestDigits(T v, std::string& digits, int& exponent) {
    constexpr int most = std::numeric_limits<T>::max_digits10;
    char buf[64];
    for (int precision = 1; precision <= most; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
        const char* e = std::strchr(buf, 'e');
        std::string d;
        for (const char* p = buf; p != e; ++p)
            if (*p != '.') d += *p;
        const int exp = std::atoi(e + 1);
        if (readBack<T>(buf) == v) {
            digits = d;
            exponent = exp;
            return;
        }
        if (precision == most) {
            digits = d;
            exponent = exp;
            return;
        }
        for (int step : {1, -1}) {
            std::string n = d;
            int i = static_cast<int>(n.size()) - 1;
            if (step > 0) {
                while (i >= 0 && n[i] == '9') n[i--] = '0';
                if (i < 0) continue;  // would carry into another digit
                ++n[i];
            } else {
                while (i >= 0 && n[i] == '0') n[i--] = '9';
                if (i < 0) continue;
                --n[i];
                if (n[0] == '0') continue;  // would lose a digit
            }
            std::string text = n.substr(0, 1) + "." + n.substr(1) + "e" + std::to_string(exp);
            if (readBack<T>(text.c_str()) == v) {
                digits = n;
                exponent = exp;
                return;
            }
        }
    }
}

template <class T>
std::string shortest(T v) {
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(v) ? "-" : "";
    if (v == 0) return sign + "0";
    std::string d;
    int e = 0;
    shortestDigits(std::fabs(v), d, e);
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    const int n = static_cast<int>(d.size());

    std::string plain;
    if (e < 0)
        plain = "0." + std::string(-e - 1, '0') + d;
    else if (n <= e + 1) {
        // A whole number in plain form is written exactly, every digit of it.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(v)));
        plain = whole;
    } else
        plain = d.substr(0, e + 1) + "." + d.substr(e + 1);

    std::string scientific = d.substr(0, 1);
    if (n > 1) scientific += "." + d.substr(1);
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", e < 0 ? '-' : '+', std::abs(e));
    scientific += power;
    return sign + (scientific.size() < plain.size() ? scientific : plain);
}

// The form from_chars takes: an optional minus, digits with at most one
// point (at least one digit), and an exponent with at least one digit.
bool plainNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    int digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            ++digits;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t k = j;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
        // An exponent without digits is not part of the number.
        if (k == j) return false;
        i = k;
    }
    return i == s.size();
}

template <class T>
std::optional<T> read(std::string_view text) {
    if (!plainNumber(text)) return std::nullopt;
    const std::string s(text);
    errno = 0;
    const T v = readBack<T>(s.c_str());
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return std::nullopt;
    return v;
}

}  // namespace

std::string shortestText(double v) { return shortest(v); }
std::string shortestText(float v) { return shortest(v); }
std::optional<double> readDouble(std::string_view text) { return read<double>(text); }
std::optional<float> readFloat(std::string_view text) { return read<float>(text); }

}  // namespace numbers
