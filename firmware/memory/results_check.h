// What the power-on does with the result memory: the directory is checked
// against the stored chunks and repaired by truncation, then the built-in
// demo results (none in this configuration) are copied in.
#pragma once
#include <cstdint>

// Keeps the longest prefix of Saved and Interrupted entries that lie back to
// back from the start of the result area with valid chunk lengths; every
// entry from the first that does not hold up becomes Empty. Only the last
// result may stay Interrupted. Shows nothing.
void CheckResultsAtPowerOn();

struct DemoResult {
    const uint16_t* words;   // RecordChunks as they lie in NvStore; null ends the table
    int32_t length;          // in words
};
// Copies the demo results of table (ended by a null entry) into the result
// memory while they fit, silently.
void LoadDemoResultsFrom(const DemoResult* table);
void LoadDemoResults();
// The operation of LOAD DEMO RESULTS. Answers 0.
int32_t LoadDemoResultsOperation(uint32_t argument);
