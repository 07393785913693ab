/*
 * Fills the frame's start-up settings from the content constants, so the window size, mixer rate,
 * font and box sheets match the files the content tool writes.
 */
#include "game/config.h"

#include "game/content.h"

Config::Config() {
    graphics.title = "Grotmere";
    graphics.width = Content::kScreenWidth;
    graphics.height = Content::kScreenHeight;
    graphics.integer_scale = true;
    graphics.fullscreen = false;
    audio.frequency = Content::kMusicRate;
    font = Content::kFontSheet;
    font_width = Content::kGlyphWidth;
    font_height = Content::kGlyphHeight;
    box = Content::kBoxSheet;
    box_cell = Content::kBoxCell;
    remember_settings = true;
}

const Config kConfig;
