// Fuzz target: arbitrary bytes as a key stream on a switched-on instrument,
// at most twenty virtual minutes of it, then the power-cycle check.
#include "fuzz_targets.h"
#include "drive.h"

std::string KeyStreamFuzzOne(const uint8_t* data, size_t size) {
    constexpr uint64_t MaxStreamMs = 20 * 60 * 1000;
    HeadlessConfig config = SwitchedOnConfig();
    std::vector<ScriptStep> stream = KeyBytesToScript(data, size, MaxStreamMs);
    config.script.insert(config.script.end(), stream.begin(), stream.end());
    return RunAndCheckPowerCycle(config);
}

ZOLMAR_LIBFUZZER_ENTRY(KeyStreamFuzzOne)
