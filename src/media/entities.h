// A map's entity text: "{ "key" "value" ... }" blocks, read as the engines
// read them (quoted or bare tokens, "//" comments to the end of a line).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "media/mediastatus.h"

struct TMapEntity {
  std::vector<std::pair<std::string, std::string>> Pairs;

  // The value of the first pair of that key, empty when there is none.
  std::string_view Value(std::string_view key) const;
};

struct TMapEntities {
  // truncated when the text ends inside an entity, badHeader when a token
  // stands where an entity's brace or a key belongs; the entities read up to
  // there are kept.
  TMediaStatus Status = TMediaStatus::Ok;
  std::vector<TMapEntity> Entities;  // in the text's order; the first is the world
};

TMapEntities ParseMapEntities(std::string_view text);
