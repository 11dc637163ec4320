// What a back-end (desktop or headless) supplies to the shared host code.
#pragma once
#include <cstdint>

// Blocks until at least one host event is there, then dispatches every
// queued event. May end the process (or the headless run) from inside.
void PlatformWaitAndDispatch();

// Marks the LCD windows for repaint (the pump calls it when RepaintPending).
void PlatformInvalidateLcd();

// One-shot timer whose expiry calls OnDelayElapsed. False when no timer could
// be created.
bool PlatformStartDelayTimer(uint32_t ms);
void PlatformStopDelayTimer();

// Message boxes of the movie commands. The headless host answers without
// showing anything.
bool PlatformConfirm(const char* title, const char* text);   // Yes/No, true on Yes
void PlatformWarn(const char* title, const char* text);

// Check marks of "&Play" and "&Record" follow the movie state.
void PlatformMovieStateChanged();
// The player has put a code of the movie into the queue (the desktop shows
// the key pressed, so that an audience sees it).
void PlatformMovieKeyPlayed(uint32_t code);

// Around each 50-ms tick of the timeline (host_clock.h): what the back-end
// does then (keys shown pressed for a played code run out, the ON lamp).
void PlatformBeforeTick();
void PlatformAfterTick();
// The first tick the back-end needs run (HostNever: none), so that the host
// does not sleep through it.
uint64_t PlatformTickDueAt();
