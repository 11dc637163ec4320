// The fuzz targets' entry functions. Each takes one input as libFuzzer hands
// it over and answers an empty string, or what went wrong; the libFuzzer
// wrapper of each target turns an answer into a crash, and the seed test
// runs the same functions over the committed seed inputs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Bytes 0..3: x and y as signed 16-bit little-endian; the rest: an RleImage
// drawn with DrawImageBounded at (x, y).
std::string RleImageFuzzOne(const uint8_t* data, size_t size);

// A key stream (see drive.h) after POWER, then the power-cycle check.
std::string KeyStreamFuzzOne(const uint8_t* data, size_t size);

// A movie file played by the headless host, then the power-cycle check.
std::string MovieFuzzOne(const uint8_t* data, size_t size);

// A movie file printed as a key script and written back (--print-movie).
std::string MovieTextFuzzOne(const uint8_t* data, size_t size);

// Words for ApplyParamChunk; then every parameter holds a valid value.
std::string ParamChunkFuzzOne(const uint8_t* data, size_t size);

// A result directory and result area for the power-on check (layout in
// results_check_fuzz.cpp); then the directory holds and stays as it is.
std::string ResultsCheckFuzzOne(const uint8_t* data, size_t size);

// Byte 0 even: an image file; odd: word writes into a memory with setups
// and results. What the reader accepts is the memory of a power-on that
// must pass the power-cycle check.
std::string MemoryImageFuzzOne(const uint8_t* data, size_t size);

// In a libFuzzer build (ZOLMAR_LIBFUZZER) each target's file defines the
// fuzzer's entry with this; elsewhere it is empty, so that one test binary
// can hold every target.
#ifdef ZOLMAR_LIBFUZZER
#define ZOLMAR_LIBFUZZER_ENTRY(function)                                         \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {    \
        std::string problem = function(data, size);                              \
        if (!problem.empty()) {                                                  \
            std::fprintf(stderr, "%s: %s\n", #function, problem.c_str());        \
            std::abort();                                                        \
        }                                                                        \
        return 0;                                                                \
    }
#else
#define ZOLMAR_LIBFUZZER_ENTRY(function)
#endif
