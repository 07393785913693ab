#include "framework/backdrop.h"

#include "framework/graphics.h"

Backdrop::Backdrop(const std::string& file) : file(file) {}

// A still picture; animated backdrops override this.
void Backdrop::update() {}

void Backdrop::draw(Graphics& graphics) const { graphics.blit(file); }
