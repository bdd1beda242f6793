// What the animation facility's two files share: the objects behind the handles of sequences,
// animations and books, and the reading of a book (animation_book.cpp).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "internal.h"

struct ZARN_Animation_sequence {
    ZARN_HANDLE_STORAGE(zarn::Handle::sequence)
    struct Frame {
        std::vector<ZARN_Image*> images;  // one per layer, null for none
        std::vector<ZARN_Sound*> sounds;  // one per channel, null for none
        int duration = 1;                 // in updates
    };
    int layers = 0;
    int channels = 0;
    std::vector<Frame> frames;
    std::vector<ZARN_Animation*> animations;  // the animations made on it, still alive
    bool in_book = false;                     // released by its book only
};

struct ZARN_Animation {
    ZARN_HANDLE_STORAGE(zarn::Handle::animation)
    ZARN_Animation_sequence* sequence = nullptr;  // null once the sequence is released
    size_t frame = 0;                             // the current frame
    int elapsed = 0;                              // updates the current frame has lasted
    int direction = 0;                            // +1 forwards, -1 backwards, 0 not played yet
    std::vector<bool> sound_on;                   // per channel
    std::vector<float> volume;                    // per channel
};

struct ZARN_Animation_book {
    ZARN_HANDLE_STORAGE(zarn::Handle::book)
    std::map<std::string, ZARN_Animation_sequence*> sequences;
    std::vector<ZARN_Image*> images;  // every image it loaded or cut
    std::vector<ZARN_Sound*> sounds;  // every sound it loaded
    std::string file;
};

namespace zarn {

// Layers or sound channels of a sequence, the longest duration of a frame, and the frames of one
// sequence made by a program, as many as a whole book may hold.
constexpr int kMaxLayersOrChannels = 64;
constexpr long kMaxDuration = 1000000;
constexpr size_t kMaxSequenceFrames = 100000;

// Leaves the animations made on `sequence` with nothing to play.
void detach_animations(ZARN_Animation_sequence* sequence);
// Reads the book `file` (its images and sounds found in the directories given); null, with
// the reason said in one line, when it cannot be read or breaks the format or its bounds.
ZARN_Animation_book* load_book(const char* file, const char* image_directory, const char* sound_directory);
// Frees a book, its sequences, and the images and sounds it loaded.
void free_book(ZARN_Animation_book* book);

}  // namespace zarn
