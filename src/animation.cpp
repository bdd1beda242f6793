// Animations: sequences of frames (one image per layer, one sound per channel, a duration),
// animations that play them forwards or backwards, the entry points of the frame-rate pace of
// the program's loop (pace.cpp keeps the pace) and of the animation books (animation_book.cpp
// reads them).
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "clock.h"
#include "animation.h"
#include "internal.h"
#include "platform.h"
#include "session.h"

namespace zarn {

// Clears the back pointer of each animation and then the list, but deletes no animation: each one
// stays with whoever created it and is freed later by ZARN_free_animation. This has to run before
// the sequence is deleted, otherwise the animations would keep a dangling pointer that
// ZARN_update_animation and ZARN_draw_animation follow.
void detach_animations(ZARN_Animation_sequence* sequence) {
    for (ZARN_Animation* animation : sequence->animations) animation->sequence = nullptr;
    sequence->animations.clear();
}

namespace {

// ------------------------------------------------------------------ sequences and animations

// The frame to show after the current one in the animation's direction.
size_t following_frame(const ZARN_Animation& a) {
    // The sequence must have at least one frame, since a count of 0 would make the modulo divide
    // by zero; ZARN_update_animation returns early on an empty sequence. With 3 frames, going
    // forwards from frame 2 gives 3 % 3 = 0, and going backwards from frame 0 gives 2.
    size_t count = a.sequence->frames.size();
    if (a.direction > 0) return (a.frame + 1) % count;
    // The index is unsigned, so frame 0 is handled apart: 0 - 1 would wrap to a huge value.
    return a.frame == 0 ? count - 1 : a.frame - 1;
}

// Sounds start here, once on entering a frame and not on each update. In a sequence of one frame,
// following_frame returns that same frame, so its sounds start again each time its duration runs
// out.
void enter_frame(ZARN_Animation& a, size_t frame) {
    a.frame = frame;
    a.elapsed = 0;
    const auto& sounds = a.sequence->frames[frame].sounds;
    for (size_t channel = 0; channel < sounds.size() && channel < a.sound_on.size(); ++channel)
        if (sounds[channel] && a.sound_on[channel]) {
            // The sequence keeps bare pointers to its sounds, so one that was valid when the frame
            // was added may have been freed since; it is checked again before each play.
            if (is_live(Handle::sound, sounds[channel]))
                ZARN_play_sound(sounds[channel], a.volume[channel]);
            else
                report_misuse("ZARN_update_animation", sounds[channel],
                              "le son d'une étape de la séquence a déjà été libéré : il n'est pas "
                              "joué (une séquence ne possède pas ses sons, libérez-les après elle)");
        }
}

// Says that `count` animations outlive what they play, which `owner` names.
void report_orphans(const char* call, size_t count, const char* owner) {
    if (count > 0)
        report(
            "%s : %zu animation(s) jouant cette séquence ne sont pas encore libérées : elles ne "
            "joueront et ne dessineront plus rien (libérez les animations avant %s)",
            call, count, owner);
}

// An animation created without a sequence has an empty sound_on, so no channel is valid for it and
// the three sound setters leave it unchanged.
bool valid_channel(const ZARN_Animation* a, int channel) {
    return a && channel >= 0 && size_t(channel) < a->sound_on.size();
}

}  // namespace
}  // namespace zarn

using namespace zarn;

extern "C" {

// ------------------------------------------------------------------ sequences

ZARN_Animation_sequence* ZARN_create_animation_sequence(int nb_frames, int nb_layers,
                                                        int nb_sound_channels) {
    // The return type is spelled out because the lambda returns both nullptr and a sequence
    // pointer, from which a single type could not be deduced.
    return guarded(static_cast<ZARN_Animation_sequence*>(nullptr), [&]() -> ZARN_Animation_sequence* {
        // bounded as the sequences of a book are, before anything is allocated
        const char* call = "ZARN_create_animation_sequence : séquence refusée";
        // The number of frames is only a forecast used to reserve room: 0 is accepted, and frames
        // may be added beyond it.
        if (nb_frames < 0) {
            report("%s, %d étapes prévues (il en faut 0 ou plus)", call, nb_frames);
            return nullptr;
        }
        if (nb_layers < 1 || nb_layers > kMaxLayersOrChannels) {
            report("%s, %d couches demandées (il en faut de 1 à %d)", call, nb_layers, kMaxLayersOrChannels);
            return nullptr;
        }
        if (nb_sound_channels < 0 || nb_sound_channels > kMaxLayersOrChannels) {
            report("%s, %d canaux de son demandés (il en faut de 0 à %d)", call, nb_sound_channels,
                   kMaxLayersOrChannels);
            return nullptr;
        }
        // The layer and channel counts are fixed from here on: they give the length of each
        // frame's lists and the number of pointers read from the caller's arrays.
        auto* sequence = new ZARN_Animation_sequence;
        sequence->layers = nb_layers;
        sequence->channels = nb_sound_channels;
        // A forecast of 5000 reserves room for 1024 frames only; the vector grows by itself past
        // that, up to kMaxSequenceFrames.
        sequence->frames.reserve(size_t(std::clamp(nb_frames, 0, 1024)));
        return sequence;
    });
}

// The pointers are copied into the frame, so the caller may reuse its arrays after the call. An
// array that is not null must hold at least as many entries as the sequence has layers or
// channels; a null one leaves them all empty.
void ZARN_add_frame_in_animation_sequence(ZARN_Image** images, ZARN_Sound** sounds, int delay,
                                          ZARN_Animation_sequence* sequence) {
    const char* call = "ZARN_add_frame_in_animation_sequence";
    if (!usable(Handle::sequence, sequence, call)) return;
    guarded([&] {
        if (sequence->frames.size() >= kMaxSequenceFrames) {
            report_misuse(call, sequence, ("la séquence a déjà " + std::to_string(kMaxSequenceFrames) + " étapes, le plus permis : les suivantes ne sont pas ajoutées").c_str());
            return;
        }
        // The frame is completed before it joins the sequence, so a refused image or sound never
        // shows up in a frame that can be played.
        ZARN_Animation_sequence::Frame frame;
        frame.images.assign(size_t(sequence->layers), nullptr);
        frame.sounds.assign(size_t(sequence->channels), nullptr);
        if (images) std::copy(images, images + sequence->layers, frame.images.begin());
        if (sounds) std::copy(sounds, sounds + sequence->channels, frame.sounds.begin());
        // a freed image or sound, or a pointer that is none, leaves its layer or channel empty
        for (ZARN_Image*& image : frame.images)
            if (rejected(Handle::image, image, call)) image = nullptr;
        for (ZARN_Sound*& sound : frame.sounds)
            if (rejected(Handle::sound, sound, call)) sound = nullptr;
        // A delay of 0 or less becomes 1, so each frame lasts at least one update.
        frame.duration = std::max(1, delay);
        // Adding a frame may move the whole vector; animations already playing are not disturbed
        // because they hold a frame index, not a pointer.
        sequence->frames.push_back(std::move(frame));
    });
}

void ZARN_free_animation_sequence(ZARN_Animation_sequence* sequence) {
    const char* call = "ZARN_free_animation_sequence";
    if (!usable(Handle::sequence, sequence, call)) return;
    guarded([&] {
        // free_book deletes the sequences of a book, so deleting one here would leave the book
        // with a dangling pointer and free it twice.
        if (sequence->in_book)
            return report_misuse(call, sequence,
                                 "cette séquence appartient à un livre d'animations, qui la "
                                 "libère avec lui : l'appel ne fait rien");
        // The count is taken first, because detaching empties the list it comes from.
        report_orphans(call, sequence->animations.size(), "leur séquence");
        detach_animations(sequence);
        delete sequence;
    });
}

// ------------------------------------------------------------------ animations

ZARN_Animation* ZARN_create_animation(ZARN_Animation_sequence* sequence) {
    // A null sequence that passes this test still gives an animation; it has no channels, and
    // updating or drawing it does nothing.
    if (rejected(Handle::sequence, sequence, "ZARN_create_animation")) return nullptr;
    return guarded(static_cast<ZARN_Animation*>(nullptr), [&] {
        auto* animation = new ZARN_Animation;
        animation->sequence = sequence;
        if (sequence) {
            // The sequence lists its animations so that detach_animations can reach them when it
            // is released first.
            sequence->animations.push_back(animation);
            animation->sound_on.assign(size_t(sequence->channels), false);
            animation->volume.assign(size_t(sequence->channels), 1.0f);
        }
        return animation;
    });
}

void ZARN_free_animation(ZARN_Animation* animation) {
    if (!usable(Handle::animation, animation, "ZARN_free_animation")) return;
    guarded([&] {
        if (!animation) return;
        // The animation leaves its sequence's list before it is deleted, otherwise a later
        // detach_animations would write into freed memory. The pointer is null when the sequence
        // went first, and there is then no list to update.
        if (ZARN_Animation_sequence* sequence = animation->sequence) {
            auto& list = sequence->animations;
            list.erase(std::remove(list.begin(), list.end(), animation), list.end());
        }
        delete animation;
    });
}

// Only the direction changes: the current frame and the updates already counted are kept, so an
// animation that was playing backwards turns round where it is.
void ZARN_play_animation(ZARN_Animation* animation) {
    if (!usable(Handle::animation, animation, "ZARN_play_animation")) return;
    guarded([&] {
        if (animation) animation->direction = 1;
    });
}

// A new animation stands on frame 0, so its first step backwards leads to the last frame.
void ZARN_play_revert_animation(ZARN_Animation* animation) {
    if (!usable(Handle::animation, animation, "ZARN_play_revert_animation")) return;
    guarded([&] {
        if (animation) animation->direction = -1;
    });
}

// One call counts as one unit of duration. A frame of duration 3 brings elapsed to 1, then 2, and
// the third call moves on to the next frame. Until one of the play functions has set a direction,
// nothing advances.
void ZARN_update_animation(ZARN_Animation* animation) {
    if (!usable(Handle::animation, animation, "ZARN_update_animation")) return;
    guarded([&] {
        if (!animation || !animation->sequence || animation->direction == 0) return;
        const auto& frames = animation->sequence->frames;
        // following_frame and the indexing below both need at least one frame.
        if (frames.empty()) return;
        if (animation->frame >= frames.size()) animation->frame = 0;
        if (++animation->elapsed >= frames[animation->frame].duration)
            enter_frame(*animation, following_frame(*animation));
    });
}

// The direction is not consulted, so the first frame can be drawn before the animation is played.
// Drawing does not advance anything either: several layers can be drawn between two updates.
void ZARN_draw_animation(ZARN_Animation* animation, int layer, int x, int y) {
    if (rejected(Handle::animation, animation, "ZARN_draw_animation")) return;
    guarded([&] {
        if (!has_window()) return warn_no_window("ZARN_draw_animation", "ne dessine rien");
        if (!animation || !animation->sequence) return;
        const auto& frames = animation->sequence->frames;
        // This also covers a sequence without frames, where the index 0 is already out of range.
        if (animation->frame >= frames.size()) return;
        const auto& images = frames[animation->frame].images;
        if (layer < 0 || size_t(layer) >= images.size()) return;
        ZARN_Image* image = images[size_t(layer)];
        // Checked at each draw, since the image may have been freed after its frame was added.
        if (image && !is_live(Handle::image, image))
            return report_misuse("ZARN_draw_animation", image,
                                 "l'image d'une étape de la séquence a déjà été libérée : rien n'est "
                                 "dessiné (une séquence ne possède pas ses images, libérez-les après elle)");
        ZARN_draw_image(image, x, y);
    });
}

// Channels start switched off. The flag is read by enter_frame, so the change is heard from the
// next frame entered, not in the current one.
void ZARN_turn_on_sound_on_animation(ZARN_Animation* animation, int channel) {
    if (!usable(Handle::animation, animation, "ZARN_turn_on_sound_on_animation")) return;
    guarded([&] {
        if (valid_channel(animation, channel)) animation->sound_on[size_t(channel)] = true;
    });
}

// Only the flag is cleared: a sound that has already started is not stopped here.
void ZARN_turn_off_sound_on_animation(ZARN_Animation* animation, int channel) {
    if (!usable(Handle::animation, animation, "ZARN_turn_off_sound_on_animation")) return;
    guarded([&] {
        if (valid_channel(animation, channel)) animation->sound_on[size_t(channel)] = false;
    });
}

// The volume is stored as given and handed to ZARN_play_sound when a frame with a sound on this
// channel is next entered.
void ZARN_change_sound_volume_on_animation(ZARN_Animation* animation, int channel, float volume) {
    if (!usable(Handle::animation, animation, "ZARN_change_sound_volume_on_animation")) return;
    guarded([&] {
        if (valid_channel(animation, channel)) animation->volume[size_t(channel)] = volume;
    });
}

// ------------------------------------------------------------------ frame rate

void ZARN_change_frame_rate(int rate) {
    guarded([&] {
        // A refused rate leaves the previous one in force.
        if (rate <= 0) {
            report("fréquence d'images refusée : %d (il faut au moins 1 image par seconde)", rate);
            return;
        }
        library().frames.rate = rate;
        library().frames.next_ns = 0;
    });
}

void ZARN_delay_according_to_frame_rate(void) {
    guarded([] {
        session::anchor("ZARN_delay_according_to_frame_rate", Activity::FRAME_DELAY);
        pace_frame_rate();
    });
}

// ------------------------------------------------------------------ animation books

ZARN_Animation_book* ZARN_load_animation_book(const char* file, const char* image_directory,
                                              const char* sound_directory) {
    return guarded(static_cast<ZARN_Animation_book*>(nullptr),
                   [&] { return load_book(file, image_directory, sound_directory); });
}

ZARN_Animation_sequence* ZARN_get_animation_from_name(ZARN_Animation_book* book,
                                                      const char* name) {
    if (rejected(Handle::book, book, "ZARN_get_animation_from_name")) return nullptr;
    return guarded(static_cast<ZARN_Animation_sequence*>(nullptr),
                   [&]() -> ZARN_Animation_sequence* {
                       // A null book or name gives null without a message, while a name the book
                       // does not have is reported.
                       if (!book || !name) return nullptr;
                       // Looking up with find leaves the map unchanged, where operator[] would
                       // insert a null sequence under an unknown name. The sequence found still
                       // belongs to the book.
                       auto found = book->sequences.find(name);
                       if (found != book->sequences.end()) return found->second;
                       report("le livre d'animations « %s » n'a pas de séquence « %s »",
                              book->file.c_str(), name);
                       return nullptr;
                   });
}

void ZARN_free_animation_book(ZARN_Animation_book* book) {
    if (!usable(Handle::book, book, "ZARN_free_animation_book")) return;
    guarded([&] {
        // The animations of all the sequences are added up so that one message covers the book: 2
        // on one sequence and 3 on another are reported as 5. This precedes free_book, which
        // empties the lists being counted.
        size_t animations = 0;
        for (auto& [name, sequence] : book->sequences) animations += sequence->animations.size();
        report_orphans("ZARN_free_animation_book", animations, "leur livre");
        free_book(book);
    });
}

}  // extern "C"
