#include "game/metro/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/Point.h"
#include "game/metro/StationMetro.h"

namespace game {
namespace {

constexpr int kSignificantDigits = 15;

}  // namespace

std::string Utils::WritePattern(double number, int decimals) {
    if (std::isnan(number)) {
        return "NaN";
    }
    if (std::isinf(number)) {
        return number > 0 ? "Infinity" : "-Infinity";
    }
    // 15 significant digits, rounded to nearest: d.dddddddddddddde±x.
    char sci[32];
    std::snprintf(sci, sizeof sci, "%.*e", kSignificantDigits - 1, number);
    const bool negative = sci[0] == '-';
    const char* p = negative ? sci + 1 : sci;
    char digits[kSignificantDigits];
    int count = 0;
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            digits[count++] = *p;
        }
    }
    const int exponent = std::atoi(p + 1);

    // Place the digits on a grid of integer and fraction positions: digit i has the decimal
    // weight exponent − i. Keep weights down to −decimals; round half up on the next digit.
    const int wholeCount = exponent >= 0 ? exponent + 1 : 0;
    const int kept = wholeCount + decimals;  // positions from the highest whole digit down
    std::string out;  // digits of the rounded magnitude, highest first, `decimals` of them fraction
    out.reserve(static_cast<std::size_t>(kept + 2));
    for (int pos = 0; pos < kept; ++pos) {
        const int weight = (wholeCount - 1) - pos;
        const int index = exponent - weight;
        out.push_back(index >= 0 && index < count ? digits[index] : '0');
    }
    const int nextIndex = exponent + decimals + 1;  // the digit of weight −decimals − 1
    const bool roundUp = nextIndex >= 0 && nextIndex < count && digits[nextIndex] >= '5';
    if (roundUp) {
        int i = static_cast<int>(out.size()) - 1;
        while (i >= 0 && out[static_cast<std::size_t>(i)] == '9') {
            out[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++out[static_cast<std::size_t>(i)];
        } else {
            out.insert(out.begin(), '1');
        }
    }

    // Split into whole part and fraction, drop leading zeros of the whole part and trailing
    // zeros of the fraction ("#" writes no digit for a zero whole part).
    const std::size_t fractionStart = out.size() - static_cast<std::size_t>(decimals);
    std::size_t first = 0;
    while (first < fractionStart && out[first] == '0') {
        ++first;
    }
    std::size_t end = out.size();
    while (end > fractionStart && out[end - 1] == '0') {
        --end;
    }
    std::string text;
    if (first == fractionStart && end == fractionStart) {
        return text;  // rounds to zero
    }
    text.reserve(end - first + 2);
    if (negative) {
        text.push_back('-');
    }
    text.append(out, first, fractionStart - first);
    if (end > fractionStart) {
        text.push_back('.');
        text.append(out, fractionStart, end - fractionStart);
    }
    return text;
}

std::string Utils::Format(double number) {
    if (number < 1000.0) {
        return WritePattern(number, 0);
    }
    int i = 0;
    while (i + 1 < kSuffixCount && number >= 1000.0) {
        number = number / 1000.0;
        ++i;
    }
    std::string text = WritePattern(number, 2);
    text.append(_names[i]);
    return text;
}

int Utils::CountActiveStations(const Level& level, std::vector<StationMetro*>& allStations) {
    if (allStations.empty()) {
        std::vector<StationMetro*> list;
        for (const LineMetro* line : level.lines) {
            for (Point* point : line->points) {
                auto* station = point->GetComponent<StationMetro>();
                if (station != nullptr &&
                    std::find(list.begin(), list.end(), station) == list.end()) {
                    list.push_back(station);
                }
            }
        }
        allStations = std::move(list);
    }
    int open = 0;
    for (const StationMetro* station : allStations) {
        open += station->IsActive ? 1 : 0;
    }
    return open - 2;
}

}  // namespace game
