/* ZARN animations: sequences of frames with layers and sounds, animation books, frame rate.
 *
 * A sequence (ZARN_Animation_sequence) describes an animation: an ordered list of frames.
 * Each frame holds one image per layer (layer 0 first), one sound or none per sound channel,
 * and a duration counted in updates. A sequence refers to those images and sounds without
 * owning them: they must outlive it.
 * An animation (ZARN_Animation) is one playing of a sequence: its current frame, how many
 * updates that frame has lasted, its direction of play, and for each sound channel whether
 * its sounds are heard and at which volume. An animation moves only when it is updated,
 * usually once per pass of the program's loop; ZARN_delay_according_to_frame_rate() gives
 * that loop its pace.
 *
 * An animation book (ZARN_Animation_book) is a set of named sequences read from an XML file;
 * the book owns them and the images and sounds it loaded for them. The file looks like this:
 *
 *     <?xml version="1.0" encoding="UTF-8"?>
 *     <animation_book>
 *       <sequence name="walk" layers="1" sound_channels="1">
 *         <frame duration="4">
 *           <image layer="0" file="creature.png" x="0" y="0" width="79" height="79"/>
 *           <sound channel="0" file="walk.ogg"/>
 *         </frame>
 *         <frame duration="4">
 *           <image file="creature.png" x="80" width="79" height="79"/>
 *         </frame>
 *       </sequence>
 *       <sequence name="still">
 *         <frame><image file="creature_still.png"/></frame>
 *       </sequence>
 *     </animation_book>
 *
 * - <animation_book> is the root; it holds any number of <sequence> elements.
 * - <sequence>: `name` (required, unique in the book) is the name that
 *   ZARN_get_animation_from_name() looks for. `layers` and `sound_channels` give the numbers of
 *   layers and of sound channels of its frames; each defaults to one more than the highest
 *   layer or channel that its frames use (at least one layer; no channel when no frame has a
 *   sound). Its <frame> elements are the frames, in the order of play forwards.
 * - <frame>: `duration`, a whole number of updates, at least 1 (default 1). It holds at most
 *   one <image> per layer and one <sound> per channel; a layer or channel that it does not
 *   name has no image or no sound in that frame.
 * - <image>: `file` (required), an image file in the image directory given to
 *   ZARN_load_animation_book(); `layer` (default 0). The optional rectangle `x`, `y` (default
 *   0), `width` and `height` (default: to the image's right and bottom edges) takes that part
 *   of the image only, as ZARN_copy_partial_image() cuts it: it may reach past the image's
 *   edges (that part is transparent) but must cover some of it, and it is at most 16384
 *   pixels a side and 2^25 pixels in all. Frames that cut the same rectangle of the same file
 *   share one picture.
 * - <sound>: `file` (required), a sound file in the sound directory; `channel` (default 0).
 * - Numbers are written in decimal. Each file is loaded once, however many frames use it.
 * - A `file` is a relative name inside its directory ("creature.png", "walk/left.png"): an
 *   absolute name, or one with a ".." component, is refused, and with it the whole book. So is
 *   a name that leads outside its directory through a symbolic link: links are followed only
 *   while they stay inside (the file actually opened is the one checked).
 * - A book holds at most 100000 sequences and 100000 frames in all, and its images and sounds
 *   at most 256 MiB together (an image of w x h pixels takes 4 w h bytes).
 */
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

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* ------------------------------------------------------------------ sequences */

/* Creates an empty sequence whose frames will have `nb_layers` layers and `nb_sound_channels`
 * sound channels, with room reserved for `nb_frames` frames. That number only reserves room:
 * the frames played are those added, and more than `nb_frames` may be added.
 * Comme celles d'un livre, une séquence a de 1 à 64 couches et de 0 à 64 canaux de son : hors
 * de ces bornes, ou avec `nb_frames` négatif, rien n'est créé, une ligne sur la sortie d'erreur
 * en dit la cause et le résultat est NULL.
 * The caller owns the result and releases it with ZARN_free_animation_sequence(). */
ZARN_Animation_sequence* ZARN_create_animation_sequence(int nb_frames, int nb_layers,
                                                        int nb_sound_channels);

/* Appends a frame to `sequence`, after the frames already added.
 * `images` is an array of one image per layer of the sequence, layer 0 first, or NULL for a
 * frame with no image; a NULL image leaves that layer empty in this frame. `sounds` is an
 * array of one sound (or NULL) per sound channel, or NULL when the frame plays no sound.
 * The arrays are copied, not the images and sounds: those must outlive the sequence.
 * `delay` is how many updates the frame lasts; less than 1 counts as 1.
 * Does nothing with a NULL sequence.
 * Une séquence prend au plus 100000 étapes ; au-delà, l'étape n'est pas ajoutée et une ligne le
 * dit. Une image ou un son déjà libéré laisse sa couche ou son canal vide, avec une ligne. */
void ZARN_add_frame_in_animation_sequence(ZARN_Image** images, ZARN_Sound** sounds, int delay,
                                          ZARN_Animation_sequence* sequence);

/* Releases the sequence, not the images and sounds of its frames. Animations still made on it
 * become empty (they draw and play nothing) rather than dangling; release them as usual.
 * Ne fait rien avec NULL ; avec une séquence d'un livre (le livre la libère), avec une séquence
 * déjà libérée, ou avant les animations faites sur elle, écrit une ligne sur la sortie d'erreur
 * (dans ce dernier cas la séquence est libérée quand même). */
void ZARN_free_animation_sequence(ZARN_Animation_sequence* sequence);

/* ------------------------------------------------------------------ animations */

/* Creates an animation on `sequence`, which must outlive it. It starts at the first frame
 * added, stopped: updates move it only after ZARN_play_animation() or
 * ZARN_play_revert_animation(). Its sound channels start off, at volume 1.0.
 * Starting does not play the first frame's sounds: sounds are played as frames are entered.
 * The caller owns the result and releases it with ZARN_free_animation().
 * With a NULL sequence the animation is empty: it draws and plays nothing. */
ZARN_Animation* ZARN_create_animation(ZARN_Animation_sequence* sequence);

/* Releases the animation; sounds it started go on to their end. Does nothing with NULL.
 * Une animation déjà libérée, libérée une seconde fois ou passée à une autre fonction, écrit
 * une ligne sur la sortie d'erreur et l'appel ne fait rien. */
void ZARN_free_animation(ZARN_Animation* animation);

/* Makes every later update move the animation forwards: once the current frame has lasted its
 * duration, the next frame in the order of adding becomes current, and after the last comes
 * the first again. Called on an animation playing backwards, it turns round at once: the
 * current frame and the updates it has already lasted are kept. Does nothing with NULL. */
void ZARN_play_animation(ZARN_Animation* animation);

/* The same as ZARN_play_animation(), backwards: the previous frame follows, and before the
 * first comes the last again. */
void ZARN_play_revert_animation(ZARN_Animation* animation);

/* Advances the playing animation by one update: the current frame has lasted one update more,
 * and when that count reaches the frame's duration the next frame in the direction of play
 * becomes current, with a count of 0. On entering a frame, each of its sounds whose channel is
 * on is played once at that channel's volume, in the background (as ZARN_play_sound() does).
 * Does nothing with NULL, on an animation not yet played, or on an empty sequence. */
void ZARN_update_animation(ZARN_Animation* animation);

/* Draws the current frame's image of layer `layer` into the window with its top-left corner
 * at (x, y), as ZARN_draw_image() draws it (by its alpha; what falls outside the window is cut
 * off). Does not change the animation. Draws nothing with NULL, an empty sequence, a layer out
 * of range, or a frame with no image on that layer. */
void ZARN_draw_animation(ZARN_Animation* animation, int layer, int x, int y);

/* Turns channel `channel`'s sounds on: from now on they are played as the animation enters the
 * frames that carry them. Does nothing with NULL or a channel out of range. */
void ZARN_turn_on_sound_on_animation(ZARN_Animation* animation, int channel);

/* Turns channel `channel`'s sounds off: they are no longer played as frames are entered; a
 * sound of the channel already playing goes on to its end (ZARN_stop_all_sounds() cuts it).
 * Does nothing with NULL or a channel out of range. */
void ZARN_turn_off_sound_on_animation(ZARN_Animation* animation, int channel);

/* Sets the volume of channel `channel`'s sounds, 0.0 (silent) to 1.0 (the sounds' full
 * volume), for the plays started from now on. Does nothing with NULL or a channel out of
 * range. */
void ZARN_change_sound_volume_on_animation(ZARN_Animation* animation, int channel,
                                           float volume);

/* ------------------------------------------------------------------ frame rate */

/* Sets the program's frame rate, in passes per second (24 until changed), and starts the pace
 * of ZARN_delay_according_to_frame_rate() afresh. A rate of 0 or less is refused with one line
 * on standard error, and the rate stays as it was. */
void ZARN_change_frame_rate(int rate);

/* Waits until the end of the current period of the frame rate, so that a loop that calls it
 * once per pass makes exactly `rate` passes per second whatever its own work takes, as long as
 * that work is shorter than one period. The periods follow each other from fixed deadlines,
 * each one period after the last, so that the pace does not drift; the program sleeps while it
 * waits (inputs arriving meanwhile are kept for the next ZARN_get_event()).
 * The first call ends one period after it is made. A pass that overran its period is followed
 * by no wait at all, and the next passes catch up with the deadlines; a program that has fallen
 * a whole period or more behind (a long pass, a pause between two loops) does not race to make
 * up for the lost passes: the pace starts again from that moment. */
void ZARN_delay_according_to_frame_rate(void);

/* ------------------------------------------------------------------ animation books */

/* Reads the animation book `file` (XML, as described at the top of this header). The image
 * files that it names are looked for in the directory `image_directory`, its sound files in
 * `sound_directory` (relative paths start from the working directory; NULL means "."). Each
 * file is loaded once; sounds load only once the audio output is open (ZARN_init_audio()).
 * Returns a new book, owned by the caller, to release with ZARN_free_animation_book().
 * If the book is missing, is not a regular file, is larger than 16 MiB, is not well-formed
 * XML, does not follow the format (a sequence without a name or of a name already used, a
 * number that is not a whole number or is out of range, an unknown element or attribute, too
 * many sequences or frames), or names a file outside its directory, writes one line on
 * standard error saying where and why, and returns NULL, which every operation accepts; no
 * image or sound is loaded then. So too, with the files it had loaded released again, for a
 * rectangle too large or wholly outside its image, or a book over its memory budget: a book
 * is returned whole or not at all.
 * An image or sound file that cannot be read (missing, not a regular file, not a picture or
 * sound the library reads) gets its own line on standard error; the book still loads, with
 * that layer empty or that sound silent. */
ZARN_Animation_book* ZARN_load_animation_book(const char* file, const char* image_directory,
                                              const char* sound_directory);

/* Returns the book's sequence called `name`, which belongs to the book and lives as long as
 * it: do not free it. Animations made on it must be released before the book.
 * Returns NULL with a NULL book or name, and, with one line on standard error, for a name that
 * the book does not hold. */
ZARN_Animation_sequence* ZARN_get_animation_from_name(ZARN_Animation_book* book,
                                                      const char* name);

/* Releases the book with its sequences and the images and sounds it loaded (plays of those
 * sounds are stopped). Animations still made on its sequences become empty. Does nothing with
 * NULL.
 * Un livre déjà libéré, libéré une seconde fois ou passé à une autre fonction, écrit une ligne
 * sur la sortie d'erreur et l'appel ne fait rien ; de même pour ses séquences une fois le
 * livre libéré. Libérer le livre avant les animations faites sur ses séquences écrit une ligne,
 * et ces animations ne jouent ni ne dessinent plus rien. */
void ZARN_free_animation_book(ZARN_Animation_book* book);

ZARN_END_DECLS

#endif
