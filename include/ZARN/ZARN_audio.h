/* ZARN audio: the audio output, sounds and music (Ogg Vorbis or WAV), played in the background. */
#ifndef ZARN_AUDIO_H
#define ZARN_AUDIO_H

/* A sound loaded in memory, to be played over other sounds. */
typedef struct ZARN_Sound ZARN_Sound;
/* A piece of music, streamed from its file; one plays at a time. */
typedef struct ZARN_Music ZARN_Music;

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* ------------------------------------------------------------------ audio output */

/* Opens the audio output (44100 Hz, 16-bit stereo) with 16 mixing channels, so that up to 16
 * sounds play together. Call it once, before loading any sound or music; no window is needed.
 * Returns 0 when the output is open and ready, another value when it cannot be opened (no
 * sound card, no usable audio driver); nothing is written then: the caller decides what to
 * say. After a failure every other audio operation still accepts its arguments and does
 * nothing harmful: loads give null, plays are silent.
 * La raison de l'échec est gardée : la ligne du prochain appel audio qui échoue à cause d'elle
 * la donne, en français puis dans les mots de SDL « (SDL : …) » (chaque chargement ; pour les
 * lectures, ZARN_play_sound() ou ZARN_play_music(), seule la première le dit).
 * Called again while the output is open, it does nothing and returns 0. */
int ZARN_init_audio(void);

/* Stops every sound and the music, then closes the audio output. Sounds and musics still
 * loaded stay valid for ZARN_free_sound() and ZARN_free_music() (free them before, as a rule).
 * Does nothing if the output is not open. */
void ZARN_free_audio(void);

/* ------------------------------------------------------------------ sounds */

/* Loads the whole sound file at `path` (Ogg Vorbis or WAV, told apart by their first bytes)
 * into memory, decoded.
 * Returns a new sound, owned by the caller, to release with ZARN_free_sound().
 * If the file is missing or unreadable, is not a regular file (a directory, a device such as
 * /dev/zero, a FIFO: refused at once), is larger than 32 MiB, is of another format or damaged,
 * would decode to more than 128 MiB (about 12 minutes: a longer piece is a music), or the
 * audio output is not open, writes one line on standard error naming the file and the reason
 * and returns NULL, which every sound operation accepts.
 * L'en-tête est vérifié avant tout décodage : de 1 à 8 canaux, une fréquence de 1000 à
 * 384000 Hz, et pour un WAV un codage que SDL décode (PCM, flottant, A-law, µ-law, ADPCM
 * Microsoft ou IMA) ; la durée d'un WAV est celle des données que le fichier contient
 * vraiment. Un son Ogg est décodé par la bibliothèque et refusé dès qu'il dépasse 128 Mio
 * décodés, quelle que soit la durée qu'annonce sa dernière page ; ce qui suit la dernière
 * page entière et intacte de son premier flux (des zéros, des octets quelconques, d'autres
 * morceaux enchaînés) est ignoré. */
ZARN_Sound* ZARN_load_sound(const char* path);

/* Plays `sound` once from its beginning, in the background: returns at once.
 * `volume` goes from 0.0 (silent) to 1.0 (the sound's full volume); values outside are
 * brought back into that range. Plays overlap: the same sound may be played again while it
 * is still sounding, and the new play is mixed over the earlier ones. When 16 plays already
 * sound together, the one that started first is cut to make room for the new one.
 * Does nothing with a NULL sound or when the audio output is not open. */
void ZARN_play_sound(ZARN_Sound* sound, float volume);

/* Stops at once every sound that is playing: those of ZARN_play_sound() and those that
 * animations play. The music goes on. Does nothing when the audio output is not open. */
void ZARN_stop_all_sounds(void);

/* Releases `sound`; plays of it still sounding are stopped first, so this is safe at any
 * time. Sequences of animations that name it must not be played afterwards.
 * Does nothing with NULL. */
void ZARN_free_sound(ZARN_Sound* sound);

/* ------------------------------------------------------------------ music */

/* Opens the music file at `path` (Ogg Vorbis or WAV, told apart by their first bytes). The
 * music is read while it plays from the file opened here, which it keeps open until it is
 * freed: renaming or replacing the file afterwards does not change the music.
 * Returns a new music, owned by the caller, to release with ZARN_free_music().
 * If the file is missing or unreadable, is not a regular file (a directory, a device, a FIFO:
 * refused at once), is larger than 1 GiB, is of another format or damaged, or the audio output
 * is not open, writes one line on standard error naming the file and the reason and returns
 * NULL, which every music operation accepts.
 * Une musique n'a pas de limite de durée, mais son en-tête est vérifié comme celui d'un son :
 * de 1 à 8 canaux, une fréquence de 1000 à 384000 Hz (à 1 Hz, un petit fichier occuperait des
 * gigaoctets une fois lu). Un WAV ADPCM est refusé comme musique (il est accepté comme son).
 * Une musique Ogg est lue jusqu'à la fin de la dernière page entière et intacte de son
 * premier flux, trouvée une fois au chargement : ce qui suit est ignoré (d'un fichier Ogg fait
 * de plusieurs morceaux enchaînés, seul le premier est joué). Un fichier Ogg sans aucun son après ses
 * en-têtes est refusé. */
ZARN_Music* ZARN_load_music(const char* path);

/* Starts `music` from its beginning, in the background (the call returns at once), in place
 * of any music already playing: one music plays at a time.
 * `volume` goes from 0.0 to 1.0 (the music's full volume); values outside are brought back
 * into that range. `loops` is the number of times the music is played in all: -1 (or any
 * negative value) starts it again from its beginning each time it ends, without end, until
 * ZARN_stop_music(); 0 and 1 play it once; n plays it n times, one after the other.
 * Does nothing with a NULL music or when the audio output is not open. */
void ZARN_play_music(ZARN_Music* music, float volume, int loops);

/* Stops at once the music that is playing. Does nothing if none plays. */
void ZARN_stop_music(void);

/* Releases `music`, stopping it first if it is the one playing. Does nothing with NULL. */
void ZARN_free_music(ZARN_Music* music);

ZARN_END_DECLS

#endif
