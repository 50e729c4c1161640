// Whole-name patterns over member names, as UNPACK and the editing verbs take
// them: '*' stands for any run of characters within one path component, '?' for
// one character other than '/' (the bytes of one UTF-8 character, or one byte
// that is no part of one), "**" for any run across components ("**/" also
// for none, so "**/*.wav" takes "a.wav" too); every other character stands for
// itself, case for case. Only '/' separates components here: a caller that reads
// a stored '\' as a separator turns it into '/' first (StoredNamePath).
#pragma once

#include <string_view>

bool MatchMemberPattern(std::string_view name, std::string_view pattern);
