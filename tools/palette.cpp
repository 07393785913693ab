#include "tools/palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>

#include "tools/canvas.h"

namespace palette {

namespace {

// Colours are compared as the eye sees them rather than as stored: each channel's level on a
// square-root scale, which spreads the dark shades apart (a step of two levels in the cave's
// dark mouth shows as much as one of ten in the sky) and so gives them their share of entries.
constexpr double kSeenScale = 1023.0;
using Seen = std::array<int, 3>;

int seen_of_level(int level) { return static_cast<int>(std::sqrt(level / 255.0) * kSeenScale + 0.5); }
int level_of_seen(int seen) {
    const double s = seen / kSeenScale;
    return std::clamp(static_cast<int>(s * s * 255.0 + 0.5), 0, 255);
}

Seen seen_of(std::uint32_t c) {
    return {seen_of_level(color::red(c)), seen_of_level(color::green(c)), seen_of_level(color::blue(c))};
}
std::uint32_t pack(const Seen& s) { return color::rgba(level_of_seen(s[0]), level_of_seen(s[1]), level_of_seen(s[2])); }

int distance2(const Seen& a, const Seen& b) {
    int d = 0;
    for (std::size_t k = 0; k < 3; ++k) d += (a[k] - b[k]) * (a[k] - b[k]);
    return d;
}

// Each distinct colour once, weighed by the square root of how many pixels have it: by the
// count alone, the broad areas take every entry and a small bright detail (a star, a glint)
// loses a tenth of its brightness; this way it keeps all but a few levels.
struct Colour {
    Seen seen{};
    double weight = 0;
};

// Weighted sums of a group of colours: their mean, and how far they lie from it.
struct Sums {
    double weight = 0;
    std::array<double, 3> sum{};
    std::array<double, 3> squares{};

    void add(const Colour& c) {
        weight += c.weight;
        for (std::size_t k = 0; k < 3; ++k) {
            const double v = c.seen[k];
            sum[k] += v * c.weight;
            squares[k] += v * v * c.weight;
        }
    }
    // Weighted squared error of one channel around the mean.
    double spread(std::size_t k) const { return squares[k] - sum[k] * sum[k] / weight; }
    double error() const { return spread(0) + spread(1) + spread(2); }
    Seen mean() const {
        Seen m{};
        for (std::size_t k = 0; k < 3; ++k) m[k] = static_cast<int>(sum[k] / weight + 0.5);
        return m;
    }
};

Sums sums_of(const std::vector<Colour>& box) {
    Sums s;
    for (const Colour& c : box) s.add(c);
    return s;
}

// Splits the box across its widest channel where half its weight lies on each side.
std::pair<std::vector<Colour>, std::vector<Colour>> split(std::vector<Colour> box) {
    const Sums s = sums_of(box);
    std::size_t widest = 0;
    for (std::size_t k = 1; k < 3; ++k) {
        if (s.spread(k) > s.spread(widest)) widest = k;
    }
    // Ties go by the whole colour, so that the order depends on the colours alone.
    std::sort(box.begin(), box.end(), [widest](const Colour& a, const Colour& b) {
        return a.seen[widest] != b.seen[widest] ? a.seen[widest] < b.seen[widest] : a.seen < b.seen;
    });
    double below = 0;
    std::size_t at = 1;
    for (; at + 1 < box.size(); ++at) {
        below += box[at - 1].weight;
        if (2 * below >= s.weight) break;
    }
    std::vector<Colour> high(box.begin() + static_cast<std::ptrdiff_t>(at), box.end());
    box.resize(at);
    return {std::move(box), std::move(high)};
}

// Median cut: the box with the most error is split until there are enough boxes.
std::vector<Seen> median_cut(const std::vector<Colour>& colours, int most) {
    std::vector<std::vector<Colour>> boxes = {colours};
    std::vector<double> errors = {sums_of(colours).error()};
    while (static_cast<int>(boxes.size()) < most) {
        std::size_t worst = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() > 1 && (worst == boxes.size() || errors[i] > errors[worst])) worst = i;
        }
        if (worst == boxes.size()) break;  // every box is one colour
        auto [low, high] = split(std::move(boxes[worst]));
        errors[worst] = sums_of(low).error();
        boxes[worst] = std::move(low);
        errors.push_back(sums_of(high).error());
        boxes.push_back(std::move(high));
    }
    std::vector<Seen> entries;
    for (const auto& box : boxes) entries.push_back(sums_of(box).mean());
    return entries;
}

std::size_t nearest(const std::vector<Seen>& entries, const Seen& c) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (distance2(entries[i], c) < distance2(entries[best], c)) best = i;
    }
    return best;
}

// Rounds of moving each entry to the mean of the colours nearest to it; the median cut's
// boxes are straight-sided, the colours' true neighbourhoods are not.
constexpr int kRefinements = 8;

}  // namespace

std::vector<std::uint32_t> reduced(const std::vector<std::uint32_t>& pixels, int colours) {
    std::map<std::uint32_t, long> counts;
    for (std::uint32_t p : pixels) ++counts[p | 0xffu];
    if (counts.size() <= static_cast<std::size_t>(std::max(colours, 1))) {
        std::vector<std::uint32_t> out(pixels);
        for (std::uint32_t& p : out) p |= 0xffu;
        return out;
    }
    std::vector<Colour> distinct;
    for (const auto& [c, count] : counts) distinct.push_back({seen_of(c), std::sqrt(static_cast<double>(count))});

    std::vector<Seen> entries = median_cut(distinct, colours);
    std::vector<std::size_t> owner(distinct.size());
    for (int round = 0; round <= kRefinements; ++round) {
        for (std::size_t i = 0; i < distinct.size(); ++i) owner[i] = nearest(entries, distinct[i].seen);
        if (round == kRefinements) break;
        std::vector<Sums> groups(entries.size());
        for (std::size_t i = 0; i < distinct.size(); ++i) groups[owner[i]].add(distinct[i]);
        for (std::size_t e = 0; e < entries.size(); ++e) {
            if (groups[e].weight > 0) entries[e] = groups[e].mean();
        }
    }

    std::map<std::uint32_t, std::uint32_t> stored;
    std::size_t i = 0;
    for (const auto& entry : counts) {
        stored[entry.first] = pack(entries[owner[i]]);
        ++i;
    }
    std::vector<std::uint32_t> out;
    out.reserve(pixels.size());
    for (std::uint32_t p : pixels) out.push_back(stored[p | 0xffu]);
    return out;
}

}  // namespace palette
