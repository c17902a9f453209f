/*
 * Turns single-precision values into decimal text and back. sevenDigits rounds a value to its
 * significant digits and exponent, magnitude lays these out in fixed or exponent form, and
 * numberString puts the sign place in front. readNumber gathers the part of a text that forms a
 * number and leaves the conversion to strtod.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "numbers/decimal.h"
#include "numbers/numbers.h"

namespace numbers {

Decimal sevenDigits(float v) {
    Decimal d;
    // Infinity and NaN come out as zero too, so the parsing below meets only digits, a point and
    // an exponent.
    if (v == 0 || !std::isfinite(v)) return d;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(v));  // "-d.dddddde+XX"
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    // p stands on the 'e' here: 0.05 is printed as 5.000000e-02 and gives the digits "5" with
    // exponent -2.
    d.exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    d.digits = digits;
    return d;
}

namespace {

// The digits without sign: fixed when every digit fits in seven places,
// otherwise mantissa and exponent.
std::string magnitude(const Decimal& d) {
    const int e = d.exponent;
    const int n = static_cast<int>(d.digits.size());
    // 12.5 has digits "125" and e = 1, so two digits go before the point; 1200 has "12" and e = 3,
    // so two zeros are added.
    if (e >= 0 && e <= 6) {
        std::string whole = d.digits.substr(0, size_t(std::min(n, e + 1)));
        whole.append(size_t(std::max(0, e + 1 - n)), '0');
        return n > e + 1 ? whole + "." + d.digits.substr(size_t(e + 1)) : whole;
    }
    // Zeros after the point use up places as well: 0.00123456 has e = -3 and n = 6, which needs 2
    // + 6 = 8 places, so it becomes 1.23456E-03.
    if (e < 0 && -e - 1 + n <= 7) return "." + std::string(size_t(-e - 1), '0') + d.digits;
    std::string text = d.digits.substr(0, 1);
    if (n > 1) text += "." + d.digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    return text + exp;
}

}  // namespace

std::string numberString(float v) {
    const Decimal d = sevenDigits(v);
    return (d.negative ? "-" : " ") + magnitude(d);
}

std::string numberText(float v) { return numberString(v) + " "; }

float readNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool point = false, digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            number += c;
            digits = true;
        } else if (c == '.' && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    // The letter D is rewritten as "e", which strtod understands. An exponent without digits is
    // dropped, so "5E+" reads as 5.
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::string exp = "e";
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exp += text[j++];
        bool expDigits = false;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) {
            exp += text[j];
            expDigits = true;
        }
        if (expDigits) number += exp;
    }
    // Beyond the single-precision range the largest value is taken.
    const double v = std::strtod(number.c_str(), nullptr);
    return static_cast<float>(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)));
}

}  // namespace numbers
