/*
 * Paints text-grid pixel art onto a Canvas, rings opaque shapes with an outline colour, and
 * supplies deterministic texture noise. hash01 is the common source: value_noise interpolates it
 * between grid corners, fractal_noise sums octaves of value_noise, and worley places its feature
 * points with it. ramp turns a 0..1 value such as a noise sample into a colour.
 */
#include "tools/pixel_art.h"

#include <algorithm>
#include <cmath>

// Characters the palette lacks are skipped, so what the canvas already holds shows through; column
// i of row j lands at (x + i, y + j).
void draw_grid(Canvas& canvas, int x, int y, const Grid& rows, const Palette& palette) {
    for (std::size_t j = 0; j < rows.size(); ++j) {
        for (std::size_t i = 0; i < rows[j].size(); ++i) {
            const auto found = palette.find(rows[j][i]);
            if (found != palette.end()) canvas.blend(x + static_cast<int>(i), y + static_cast<int>(j), found->second);
        }
    }
}

Canvas grid_canvas(const Grid& rows, const Palette& palette) {
    std::size_t width = 0;
    for (const std::string& row : rows) width = std::max(width, row.size());
    Canvas canvas(static_cast<int>(width), static_cast<int>(rows.size()));
    draw_grid(canvas, 0, 0, rows, palette);
    return canvas;
}

void outline(Canvas& canvas, std::uint32_t c) {
    // Neighbours are read from this copy, so ring pixels set during the pass never count as
    // picture and grow a second ring.
    const Canvas before = canvas;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // Only fully transparent pixels are painted, and a neighbour counts as picture from
            // alpha 128 up, so faint edges get no ring.
            if (color::alpha(before.get(x, y)) != 0) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) near = color::alpha(before.get(x + dx, y + dy)) >= 128;
            }
            if (near) canvas.set(x, y, c);
        }
    }
}

float hash01(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

float value_noise(float x, float y, int cell, int period, int seed) {
    const float fx = x / static_cast<float>(cell), fy = y / static_cast<float>(cell);
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    // Corner indices wrap every period / cell cells, at least one; e.g. period 64 and cell 16 give
    // 4, so corner 4 hashes like corner 0. Adding cells before the second modulo keeps negative
    // indices in 0..cells-1.
    const int cells = period > 0 ? std::max(1, period / cell) : 0;
    auto corner = [&](int cx, int cy) {
        if (cells > 0) {
            cx = ((cx % cells) + cells) % cells;
            cy = ((cy % cells) + cells) % cells;
        }
        return hash01(cx, cy, seed);
    };
    auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float sx = smooth(tx), sy = smooth(ty);
    const float top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * sx;
    const float bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

float fractal_noise(float x, float y, int cell, int period, int seed, int octaves) {
    float sum = 0.0f, weight = 0.0f, amplitude = 1.0f;
    // Each octave halves cell size and weight and offsets the seed by 101, stopping once the cell
    // would fall below 1; e.g. cell 8 with 6 octaves runs 8, 4, 2, 1 only.
    for (int o = 0; o < octaves && cell >= 1; ++o) {
        sum += value_noise(x, y, cell, period, seed + o * 101) * amplitude;
        weight += amplitude;
        amplitude *= 0.5f;
        cell /= 2;
    }
    return weight > 0.0f ? sum / weight : 0.0f;
}

std::uint32_t ramp(std::initializer_list<std::uint32_t> stops, float t) {
    const std::vector<std::uint32_t> s(stops);
    if (s.size() == 1) return s[0];
    // E.g. three stops and t 0.75 give 1.5, so i is 1 and stops 1 and 2 mix half and half; the min
    // keeps t = 1 on the last pair at weight 1.
    t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(s.size() - 1);
    const std::size_t i = std::min(s.size() - 2, static_cast<std::size_t>(t));
    return color::mix(s[i], s[i + 1], t - static_cast<float>(i));
}

WorleyCell worley(float x, float y, int period, int count, int seed) {
    WorleyCell cell;
    cell.f1 = cell.f2 = 1e9f;
    const float p = static_cast<float>(period);
    for (int i = 0; i < count; ++i) {
        const float px = hash01(i, 0, seed) * p, py = hash01(i, 1, seed) * p;
        float dx = x - px, dy = y - py;
        // Wrapping each offset to within half a period measures to the nearest copy of the point,
        // so the pattern tiles; e.g. period 32 turns dx 30 into -2.
        dx -= p * std::round(dx / p);
        dy -= p * std::round(dy / p);
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < cell.f1) {
            cell.f2 = cell.f1;
            cell.f1 = d;
            cell.dx = dx;
            cell.dy = dy;
            cell.id = i;
        } else if (d < cell.f2) {
            cell.f2 = d;
        }
    }
    return cell;
}
