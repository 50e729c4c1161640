// The few texts the program keeps scrambled (its banner, contact and About
// lines) and the routine that turns them back into plain text just before use.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Every stored text is scrambled and unscrambled with this mask.
inline constexpr unsigned char scrambleMask = 0x5A;

// Each character XOR a fixed key XOR mask; the routine is its own inverse.
std::string Unscramble(std::string_view source, unsigned char mask);

std::string BannerText();   // 46 characters: first console line, and the last line on exit
std::string ContactText();  // 19 characters
std::string AboutLine1();   // 11 characters
std::string AboutLine2();   // 29 characters
