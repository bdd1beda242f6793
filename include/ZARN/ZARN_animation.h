/* ZARN animations: sequences of frames with layers and sounds, animation books, frame rate. */
#ifndef ZARN_ANIMATION_H
#define ZARN_ANIMATION_H

#include "ZARN_image.h"
#include "ZARN_audio.h"

/* An animation: one sequence played at a place, frame after frame. */
typedef struct ZARN_Animation ZARN_Animation;
/* A sequence of frames, each made of layers (images) and sounds. */
typedef struct ZARN_Animation_sequence ZARN_Animation_sequence;
/* A set of named animations read from an XML file, owning their images and sounds. */
typedef struct ZARN_Animation_book ZARN_Animation_book;

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
