/* ZARN : toute la bibliothèque en une seule inclusion. */
#ifndef ZARN_ALL_H
#define ZARN_ALL_H

#include "ZARN_color.h"
#include "ZARN_window.h"
#include "ZARN_shape.h"
#include "ZARN_text.h"
#include "ZARN_event.h"
#include "ZARN_keyboard.h"
#include "ZARN_mouse.h"
#include "ZARN_wait.h"
#include "ZARN_prompt.h"
#include "ZARN_image.h"
#include "ZARN_font.h"
#include "ZARN_audio.h"
#include "ZARN_animation.h"
#include "ZARN_time.h"
#include "ZARN_random.h"
#include "ZARN_xml.h"
#include "ZARN_path.h"
#include "ZARN_info.h"

#endif
