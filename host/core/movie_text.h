// Movies as key scripts and back, so that a demonstration can be written,
// reviewed and re-timed as text.
//
// A script's key events become records at their script time in movie ticks
// (50 ms, rounded to the nearest). A movie prints as a script whose events
// fall on the same ticks: waits up to each record, a plain press where the
// next record is at least a press time away, "press:KEY:MS" or "long:KEY:MS"
// where it is closer, and "hold:KEY:MS" for a run of records that a held
// auto-repeat key sends.
#pragma once
#include "key_script.h"
#include "movie.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The movie file's unit of time: the 50-ms host timer.
constexpr uint32_t MovieTickMs = 1000 / MovieTicksPerSecond;

// Reads bytes as a movie: whole records, codes a key button sends, ticks that
// never go back. Otherwise answers false with a message naming the offset
// of the first bad record.
bool ParseMovie(std::string_view bytes, std::vector<MovieRecord>& records, std::string& error);
std::string MovieBytes(const std::vector<MovieRecord>& records);

// The key events of a script as movie records ("snap" has none). False when
// the script runs past the last tick a movie can hold.
bool ScriptToMovie(const std::vector<ScriptStep>& steps, std::vector<MovieRecord>& records, std::string& error);

// A key script that ScriptToMovie turns back into the same records.
std::string MovieToScript(const std::vector<MovieRecord>& records);
