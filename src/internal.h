// Every internal header at once, for the files that use many. Each header holds one concern:
// canvas.h (the pixel core), state.h (the one state), window.h, events.h, pace.h, text.h,
// image_data.h, sound.h, file.h, message.h and utf8.h.
#pragma once

#include "ZARN/ZARN_all.h"
#include "canvas.h"
#include "events.h"
#include "file.h"
#include "handles.h"
#include "image_data.h"
#include "message.h"
#include "pace.h"
#include "sound.h"
#include "state.h"
#include "text.h"
#include "utf8.h"
#include "window.h"
