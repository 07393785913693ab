#pragma once
#include <string>

class Graphics;

// One picture stretched over the whole logical screen.
class Backdrop {
public:
    explicit Backdrop(const std::string& file);

    virtual void update();
    virtual ~Backdrop() = default;

    void draw(Graphics& graphics) const;

    std::string file;
};
