/*
 * Keeps four texts as XORed bytes built at compile time and turns one back into a new string at
 * each call. Both directions use the same key and mask, so a change to either constant carries
 * through to both.
 */
#include "ops/unscramble.h"

namespace {

constexpr unsigned char scrambleKey = 0xC3;

template <std::size_t N>
struct TScrambled {
  std::array<char, N - 1> Bytes;
  std::string_view View() const { return {Bytes.data(), Bytes.size()}; }
};

// Scrambles a text at compile time, so that only the scrambled bytes are stored.
template <std::size_t N>
consteval TScrambled<N> Scramble(const char (&plain)[N]) {
  TScrambled<N> result{};
  // Stops before the terminating zero that N counts; a 'p' (0x70) is stored as 0x70 ^ 0xC3 ^ 0x5A
  // = 0xE9.
  for (std::size_t i = 0; i + 1 < N; ++i) {
    result.Bytes[i] =
        static_cast<char>(static_cast<unsigned char>(plain[i]) ^ scrambleKey ^ scrambleMask);
  }
  return result;
}

constexpr auto banner = Scramble("pakdesk 1.0.0 - manager for PAK game archives.");
constexpr auto contact = Scramble("see the README file");
constexpr auto aboutLine1 = Scramble("pakdesk 1.0");
constexpr auto aboutLine2 = Scramble("a text-mode PAK archive tool.");

// A text whose length changes stops the build here until its count, also given in the header, is
// changed too.
static_assert(banner.Bytes.size() == 46);
static_assert(contact.Bytes.size() == 19);
static_assert(aboutLine1.Bytes.size() == 11);
static_assert(aboutLine2.Bytes.size() == 29);

}  // namespace

std::string Unscramble(std::string_view source, unsigned char mask) {
  std::string result(source);
  for (char& c : result) c = static_cast<char>(static_cast<unsigned char>(c) ^ scrambleKey ^ mask);
  return result;
}

std::string BannerText() { return Unscramble(banner.View(), scrambleMask); }
std::string ContactText() { return Unscramble(contact.View(), scrambleMask); }
std::string AboutLine1() { return Unscramble(aboutLine1.View(), scrambleMask); }
std::string AboutLine2() { return Unscramble(aboutLine2.View(), scrambleMask); }
