#include <algorithm>

#include "numbers/decimal.h"
#include "numbers/numbers.h"

namespace numbers {

namespace {

// The numeric field of a pattern: an optional leading "+", digit positions,
// an optional point with digit positions after it.
struct Field {
    size_t start = 0, end = 0;
    bool sign = false;
    int before = 0;
    bool point = false;
    int after = 0;
};

bool findField(std::string_view p, Field& f) {
    for (size_t i = 0; i < p.size(); ++i) {
        size_t j = i;
        const bool sign = p[j] == '+';
        if (sign) ++j;
        const bool starts = j < p.size() && (p[j] == '#' || (p[j] == '.' && j + 1 < p.size() && p[j + 1] == '#'));
        if (!starts) continue;
        f = Field{};
        f.start = i;
        f.sign = sign;
        for (; j < p.size() && p[j] == '#'; ++j) ++f.before;
        if (j < p.size() && p[j] == '.') {
            f.point = true;
            for (++j; j < p.size() && p[j] == '#'; ++j) ++f.after;
        }
        f.end = j;
        return true;
    }
    return false;
}

// The magnitude rounded half away from zero to `places` decimals, as the
// digits of value x 10^places.
std::string roundedDigits(const Decimal& d, int places) {
    const int keep = d.exponent + places + 1;  // digits at or above the last place kept
    if (d.zero() || keep < 0) return "0";
    if (keep == 0) return d.digits[0] >= '5' ? "1" : "0";
    std::string s = d.digits.substr(0, std::min(d.digits.size(), size_t(keep)));
    s.append(size_t(keep) - s.size(), '0');
    if (size_t(keep) < d.digits.size() && d.digits[size_t(keep)] >= '5') {
        int k = static_cast<int>(s.size()) - 1;
        for (; k >= 0 && s[size_t(k)] == '9'; --k) s[size_t(k)] = '0';
        if (k < 0)
            s.insert(s.begin(), '1');
        else
            ++s[size_t(k)];
    }
    return s;
}

}  // namespace

std::string formatNumber(std::string_view pattern, float v) {
    Field f;
    if (!findField(pattern, f)) return std::string(pattern);
    const Decimal d = sevenDigits(v);
    std::string s = roundedDigits(d, f.after);
    if (s.size() < size_t(f.after) + 1) s.insert(0, size_t(f.after) + 1 - s.size(), '0');
    std::string whole = s.substr(0, s.size() - size_t(f.after));
    const std::string fraction = s.substr(whole.size());
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    const bool negative = d.negative && s.find_first_not_of('0') != std::string::npos;

    std::string sign;
    if (f.sign)
        sign = negative ? "-" : "+";
    else if (negative)
        sign = "-";
    const int width = (f.sign ? 1 : 0) + f.before + (f.point ? 1 + f.after : 0);
    // A digit position before the point shows the zero of a value below 1,
    // when the field has room for it besides a minus sign.
    if (whole.empty() && (!f.point || f.before - (negative && !f.sign ? 1 : 0) >= 1)) whole = "0";

    std::string text = sign + whole + (f.point ? "." + fraction : "");
    if (static_cast<int>(text.size()) > width)
        text = "%" + text;
    else
        text.insert(0, size_t(width) - text.size(), ' ');
    return std::string(pattern.substr(0, f.start)) + text + std::string(pattern.substr(f.end));
}

std::string formatString(std::string_view pattern, std::string_view s) {
    const size_t open = pattern.find('\\');
    const size_t close = open == std::string_view::npos ? open : pattern.find('\\', open + 1);
    if (close == std::string_view::npos) return std::string(pattern);
    const size_t width = close - open + 1;
    std::string field(s.substr(0, width));
    field.resize(width, ' ');
    return std::string(pattern.substr(0, open)) + field + std::string(pattern.substr(close + 1));
}

}  // namespace numbers
