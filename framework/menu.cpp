/*
 * Keeps a list of entry strings and one selected index that next, prev and select move without
 * wrapping, and draws the entries through a Text made from the given font file.
 */
#include "framework/menu.h"

Menu::Menu(const std::string& font_file) : text(font_file, 8, 16) {}

void Menu::add_entry(const std::string& entry) { entries.push_back(entry); }

void Menu::next() {
    // With 3 entries and selection 2, selection + 1 is 3, which is not below 3, so the selection
    // stays at the last entry.
    if (!entries.empty() && selection + 1 < entries.size()) ++selection;
}

void Menu::prev() {
    if (selection != 0) --selection;
}

void Menu::select(unsigned int index) {
    if (index < entries.size()) selection = index;
}

unsigned int Menu::selected() const { return selection; }

void Menu::draw(Graphics& graphics, int x, int y) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int row = y + 16 * static_cast<int>(i);
        if (i == selection) text.draw(graphics, ">", x, row, Text::Left);
        text.draw(graphics, entries[i], x + 16, row, Text::Left);
    }
}
