#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/text.h"

class Graphics;

// A vertical list of entries with one selected, marked by a ">" cursor.
// Selection stops at both ends; there is no wrap-around.
class Menu {
public:
    explicit Menu(const std::string& font_file);

    void add_entry(const std::string& entry);
    void next();
    void prev();
    void select(unsigned int index);
    unsigned int selected() const;

    // Rows 16 pixels apart, entries indented by 16, whatever the font size.
    void draw(Graphics& graphics, int x, int y) const;

    Text text;
    std::uint32_t selection = 0;
    std::vector<std::string> entries;
};
