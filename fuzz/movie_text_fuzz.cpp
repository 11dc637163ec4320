// Fuzz target: arbitrary bytes as a movie file for --print-movie. Bytes that
// are a movie must print as a key script that reads back and writes the same
// bytes; bytes that are not must be refused with the offset of a record.
#include "fuzz_targets.h"
#include "movie_text.h"
#include <string_view>
#include <vector>

std::string MovieTextFuzzOne(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<MovieRecord> records;
    std::string error;
    if (!ParseMovie(bytes, records, error)) {
        if (error.find("the record at offset ") != 0) return "refused without naming a record: " + error;
        return "";
    }
    if (MovieBytes(records) != bytes) return "the records do not give the bytes back";
    std::string script = MovieToScript(records);
    std::vector<ScriptStep> steps;
    if (!ParseScript(script, steps, error)) return "the printed script does not read: " + error;
    std::vector<MovieRecord> again;
    if (!ScriptToMovie(steps, again, error)) return "the printed script does not write: " + error;
    if (again != records) return "the printed script writes other records:\n" + script;
    return "";
}

ZOLMAR_LIBFUZZER_ENTRY(MovieTextFuzzOne)
