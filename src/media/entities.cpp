/*
 * Turns a map's entity text into lists of key and value pairs. ParseMapEntities pulls tokens one
 * at a time from TEntityTokens, whose views point into the text, and copies them into strings, so
 * the result outlives the text.
 */
#include "media/entities.h"

#include <optional>

namespace {

// The engines' tokenizer: blanks and control characters separate, "//" runs
// to the end of the line, a quoted token runs to the next quote (or the end),
// a brace is a token of its own, anything else runs to a blank or a brace.
class TEntityTokens {
 public:
  explicit TEntityTokens(std::string_view text) : text_(text) {}

  struct TToken {
    std::string_view text;
    // Tells a quoted "{" or "}", which is plain data, from a brace that opens or closes an entity.
    bool quoted;
  };

  std::optional<TToken> Next() {
    for (;;) {
      while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') ++pos_;
      // A comment is seen only where a token could start, so a//b is one bare token. After a
      // comment the loop goes round again to skip the newline and any further comments.
      if (text_.substr(pos_, 2) != "//") break;
      const std::size_t end = text_.find('\n', pos_);
      pos_ = end == std::string_view::npos ? text_.size() : end;
    }
    if (pos_ >= text_.size()) return std::nullopt;
    const std::size_t start = pos_;
    if (text_[pos_] == '"') {
      const std::size_t end = text_.find('"', start + 1);
      pos_ = end == std::string_view::npos ? text_.size() : end + 1;
      return TToken{
          text_.substr(start + 1, (end == std::string_view::npos ? text_.size() : end) - start - 1),
          true};
    }
    if (text_[pos_] == '{' || text_[pos_] == '}') return TToken{text_.substr(pos_++, 1), false};
    // A quote ends a bare token as well, so abc"def" gives abc and then def.
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) > ' ' &&
           text_[pos_] != '{' && text_[pos_] != '}' && text_[pos_] != '"')
      ++pos_;
    return TToken{text_.substr(start, pos_ - start), false};
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool IsBrace(const TEntityTokens::TToken& token, char brace) {
  return !token.quoted && token.text.size() == 1 && token.text[0] == brace;
}

}  // namespace

// A key with an empty value looks the same as a missing key. The view lasts only as long as the
// entity's Pairs are unchanged.
std::string_view TMapEntity::Value(std::string_view key) const {
  for (const auto& [k, v] : Pairs)
    if (k == key) return v;
  return {};
}

TMapEntities ParseMapEntities(std::string_view text) {
  TMapEntities result;
  TEntityTokens tokens(text);
  // Text with no tokens gives Ok and no entities.
  while (const auto open = tokens.Next()) {
    if (!IsBrace(*open, '{')) {
      result.Status = TMediaStatus::BadHeader;
      return result;
    }
    TMapEntity entity;
    for (;;) {
      const auto key = tokens.Next();
      if (!key) {
        result.Status = TMediaStatus::Truncated;
        return result;
      }
      if (IsBrace(*key, '}')) break;
      const auto value = tokens.Next();
      if (!value) {
        result.Status = TMediaStatus::Truncated;
        return result;
      }
      // A key without a value is caught here: in { "classname" } the closing brace arrives as the
      // value. The entity being read is dropped, as it is stored only after its closing brace.
      if (IsBrace(*key, '{') || IsBrace(*value, '{') || IsBrace(*value, '}')) {
        result.Status = TMediaStatus::BadHeader;
        return result;
      }
      entity.Pairs.emplace_back(key->text, value->text);
    }
    result.Entities.push_back(std::move(entity));
  }
  return result;
}
