// The About pictures of a module, drawn from its manifest's "about" text: the product
// mark with the module's title, and an alternative with its credits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AboutText {
    std::string title; // the module family, under the product name
    std::vector<std::string> credits; // lines of the alternative picture
    uint32_t accent = 0xE0A040; // 0xRRGGBB of the mark
};

constexpr int kAboutWidth = 504;
constexpr int kAboutHeight = 216;

// 0xAARRGGBB pixels, rows top to bottom.
std::vector<uint32_t> DrawAbout(const AboutText& text);
std::vector<uint32_t> DrawAltAbout(const AboutText& text);
