// rushline-image-compare — compares a screenshot with a reference picture.
//
//   rushline-image-compare ACTUAL.png EXPECTED.png [--tolerance N] [--max-fraction F]
//                          [--region X,Y,W,H] [--expect-different --min-fraction F] [--diff
//                          OUT.png]
//
// Exit status 0 when the pictures match (or, with --expect-different, when at least the
// minimum fraction of the region differs), 1 when not, 2 for bad arguments or unreadable files.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/screenshots/ImageComparison.h"

namespace {

// Returns the exit status so that main can report and leave in one statement.
int Usage(const std::string& why) {
    std::cerr << "rushline-image-compare: " << why << "\n"
              << "usage: rushline-image-compare ACTUAL.png EXPECTED.png [--tolerance N]\n"
                 "       [--max-fraction F] [--region X,Y,W,H] [--expect-different]\n"
                 "       [--min-fraction F] [--diff OUT.png]\n";
    return 2;
}

// True only when strtod used at least one character and stopped at the terminator: "12" and "0.5"
// pass, "" and "12px" do not. `out` is written even on failure, which does no harm here because
// main then exits through Usage.
bool ReadNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return Usage("two pictures are needed");
    }
    double tolerance = 12.0;
    double maxFraction = 0.005;
    double minFraction = 0.05;
    bool expectDifferent = false;
    screenshots::PixelRegion region;
    std::string diffPath;
    // Options start at 3, after the two pictures, which must therefore come first.
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        // Guards each read of argv[i + 1]. An option that lacks its value, or has one that does
        // not parse, falls through to the last branch and is reported as a bad argument.
        const bool hasValue = i + 1 < argc;
        if (arg == "--expect-different") {
            expectDifferent = true;
        } else if (arg == "--tolerance" && hasValue && ReadNumber(argv[i + 1], tolerance)) {
            ++i;
        } else if (arg == "--max-fraction" && hasValue && ReadNumber(argv[i + 1], maxFraction)) {
            ++i;
        } else if (arg == "--min-fraction" && hasValue && ReadNumber(argv[i + 1], minFraction)) {
            ++i;
        } else if (arg == "--region" && hasValue &&
                   std::sscanf(argv[i + 1], "%d,%d,%d,%d", &region.x, &region.y, &region.width,
                               &region.height) == 4) {
            ++i;
        } else if (arg == "--diff" && hasValue) {
            diffPath = argv[++i];
        } else {
            return Usage("bad argument '" + arg + "'");
        }
    }
    engine::Bitmap actual, expected;
    std::string error;
    // Loading stops at the first failure, so `error` describes the picture that could not be read.
    if (!actual.LoadPng(argv[1], &error) || !expected.LoadPng(argv[2], &error)) {
        std::cerr << "rushline-image-compare: " << error << "\n";
        return 2;
    }
    engine::Bitmap diff;
    // The cast drops any fraction, so a tolerance of 12.9 counts as 12.
    const screenshots::ComparisonResult r = screenshots::ImageComparison::Compare(
        actual, expected, static_cast<int>(tolerance), region, diffPath.empty() ? nullptr : &diff);
    std::cout << argv[1] << " against " << argv[2] << ": " << r.Summary() << "\n";
    // `diff` stays empty when the sizes differ, as Compare returns before filling it. A failed
    // save is reported but leaves the exit status to the comparison.
    if (!diffPath.empty() && !diff.Empty() && !diff.SavePng(diffPath, &error)) {
        std::cerr << "rushline-image-compare: " << error << "\n";
    }
    // Must come before the fractions: with nothing compared the fraction is 0, which would pass as
    // a match.
    if (!r.sameSize) {
        return 1;
    }
    if (expectDifferent) {
        return r.DifferingFraction() >= minFraction ? 0 : 1;
    }
    // With the default 0.005, a region of 10000 pixels may have up to 50 that differ.
    return r.DifferingFraction() <= maxFraction ? 0 : 1;
}
