// The PC's locale and local time, as both back-ends hand them to the
// firmware (GetPcLanguage, GetPcLocalTime).
#pragma once
#include <cstdint>
#include <string_view>
#include "../../firmware/host_ops.h"

// Primary language of a POSIX locale name such as "de_DE.UTF-8": 0x19 ru,
// 0x07 de, 0x0C fr, 0x09 en, 0 for anything else (C, POSIX, empty, unknown).
uint32_t LanguageFromLocaleName(std::string_view name);

// A POSIX locale name: "C", "POSIX", or language[_territory][.codeset]
// [@modifier] with a language of two or three lower-case letters.
bool IsLocaleName(std::string_view name);

// The user's locale as POSIX looks it up for messages: LC_ALL, else
// LC_MESSAGES, else LANG (the first that is set and not empty).
uint32_t LanguageFromEnvironment();

// The PC's local time now.
PcLocalTime PcLocalTimeNow();
