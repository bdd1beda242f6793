// How fast the library lets a program's loop run (pace.cpp).
#pragma once

namespace zarn {

// Pacing (pace.cpp), on the platform's primitives. A frame is shown at most once per refresh
// of the display, unless it answers an input; a loop that polls back to back and finds
// nothing for a while rests briefly in ZARN_get_event.
// Reads the refresh rate of the window's display (a fallback where it reports none).
void pace_follow_display();
// Before ZARN_actualise_window shows a frame: sleeps for the rest of the refresh when the
// last frame was shown less than one refresh ago and no input is waiting or came meanwhile.
void pace_before_show();
// At the start of ZARN_get_event.
void pace_poll_starts();
// When ZARN_get_event found nothing pending: may rest up to about 1 ms, waking at once on
// input; true if input arrived meanwhile (it is then in the queue).
bool pace_poll_found_nothing();
// At the end of ZARN_get_event; `delivered` when it returned an event.
void pace_poll_ends(bool delivered);
// ZARN_delay_according_to_frame_rate: sleeps until one period of the frame rate after the
// last deadline, so that the pace does not drift; a pass late by less than a period catches
// up, one later still starts the pace again from now.
void pace_frame_rate();

}  // namespace zarn
