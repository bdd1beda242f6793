/* ZARN, le son : la sortie son, les sons et la musique (Ogg Vorbis ou WAV), joués en fond. */
#ifndef ZARN_AUDIO_H
#define ZARN_AUDIO_H

/* Un son chargé en mémoire, qui peut se jouer par-dessus d'autres sons. */
typedef struct ZARN_Sound ZARN_Sound;
/* Une musique, lue dans son fichier à mesure qu'elle joue ; une seule joue à la fois. */
typedef struct ZARN_Music ZARN_Music;

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* ------------------------------------------------------------------ sortie son */

/* Ouvre la sortie son, de sorte que jusqu'à 16 sons jouent ensemble. À appeler une fois, avant
 * de charger un son ou une musique ; il ne faut pas de fenêtre.
 * Rend 0 quand la sortie est ouverte et prête, une autre valeur quand elle ne peut pas l'être
 * (pas de carte son, pas de pilote son utilisable) ; rien n'est écrit alors : c'est à
 * l'appelant de dire ce qu'il veut. Après un échec, les autres opérations du son acceptent
 * toujours leurs paramètres sans danger : les chargements rendent NULL, les sons sont muets.
 * La raison de l'échec est gardée : la ligne du prochain appel audio qui échoue à cause d'elle
 * la donne, en français puis dans les mots de SDL « (SDL : …) » (chaque chargement ; pour les
 * lectures, ZARN_play_sound() ou ZARN_play_music(), seule la première le dit).
 * Appelée de nouveau quand la sortie est ouverte, ne fait rien et rend 0. */
int ZARN_init_audio(void);

/* Arrête tous les sons et la musique, puis ferme la sortie son. Les sons et musiques encore
 * chargés restent valables pour ZARN_free_sound() et ZARN_free_music() (libérez-les avant, en
 * règle générale). Ne fait rien si la sortie n'est pas ouverte. */
void ZARN_free_audio(void);

/* ------------------------------------------------------------------ sons */

/* Charge tout le fichier son `path` (Ogg Vorbis ou WAV, reconnus à leurs premiers octets) en
 * mémoire.
 * Rend un son neuf, à l'appelant, qui le libère avec ZARN_free_sound().
 * Si le fichier manque ou ne se lit pas, n'est pas un fichier ordinaire (un dossier, un
 * périphérique comme /dev/zero, un tube : refusé aussitôt), dépasse 32 Mio, est d'un autre
 * format ou abîmé, donnerait plus de 128 Mio une fois décodé (environ 12 minutes : un morceau
 * plus long est une musique), ou si la sortie son n'est pas ouverte, écrit une ligne sur la
 * sortie d'erreur nommant le fichier et la raison, et rend NULL, que toutes les opérations sur
 * les sons acceptent.
 * L'en-tête est vérifié avant tout décodage : de 1 à 8 canaux, une fréquence de 1000 à
 * 384000 Hz, et pour un WAV un codage que SDL décode (PCM, flottant, A-law, µ-law, ADPCM
 * Microsoft ou IMA) ; la durée d'un WAV est celle des données que le fichier contient
 * vraiment. Un son Ogg est décodé par la bibliothèque et refusé dès qu'il dépasse 128 Mio
 * décodés, quelle que soit la durée qu'annonce sa dernière page ; ce qui suit la dernière
 * page entière et intacte de son premier flux (des zéros, des octets quelconques, d'autres
 * morceaux enchaînés) est ignoré. */
ZARN_Sound* ZARN_load_sound(const char* path);

/* Joue `sound` une fois depuis son début, en fond : rend la main aussitôt.
 * `volume` va de 0.0 (muet) à 1.0 (le plein volume du son) ; une valeur hors de cet intervalle
 * y est ramenée. Les sons se superposent : le même son peut se rejouer alors qu'il sonne
 * encore, et le nouveau se mêle aux précédents. Quand 16 sons jouent déjà ensemble, celui qui a
 * commencé le premier est coupé pour faire place au nouveau.
 * Ne fait rien avec un son NULL ou quand la sortie son n'est pas ouverte. */
void ZARN_play_sound(ZARN_Sound* sound, float volume);

/* Arrête aussitôt tous les sons qui jouent : ceux de ZARN_play_sound() et ceux des
 * animations. La musique continue. Ne fait rien quand la sortie son n'est pas ouverte. */
void ZARN_stop_all_sounds(void);

/* Libère `sound` ; s'il sonne encore, il est d'abord arrêté : c'est donc sans danger à tout
 * moment. Les séquences d'animation qui le nomment ne doivent plus être jouées ensuite.
 * Ne fait rien avec NULL.
 * Un son déjà libéré, libéré une seconde fois ou passé à une autre fonction, écrit une ligne
 * sur la sortie d'erreur et l'appel ne fait rien. */
void ZARN_free_sound(ZARN_Sound* sound);

/* ------------------------------------------------------------------ musique */

/* Ouvre le fichier de musique `path` (Ogg Vorbis ou WAV, reconnus à leurs premiers octets). La
 * musique est lue à mesure qu'elle joue, dans le fichier ouvert ici, qu'elle garde ouvert
 * jusqu'à sa libération : renommer ou remplacer le fichier ensuite ne change pas la musique.
 * Rend une musique neuve, à l'appelant, qui la libère avec ZARN_free_music().
 * Si le fichier manque ou ne se lit pas, n'est pas un fichier ordinaire (un dossier, un
 * périphérique, un tube : refusé aussitôt), dépasse 1 Gio, est d'un autre format ou abîmé, ou
 * si la sortie son n'est pas ouverte, écrit une ligne sur la sortie d'erreur nommant le fichier
 * et la raison, et rend NULL, que toutes les opérations sur les musiques acceptent.
 * Une musique n'a pas de limite de durée, mais son en-tête est vérifié comme celui d'un son :
 * de 1 à 8 canaux, une fréquence de 1000 à 384000 Hz (à 1 Hz, un petit fichier occuperait des
 * gigaoctets une fois lu). Un WAV ADPCM est refusé comme musique (il est accepté comme son).
 * Une musique Ogg est lue jusqu'à la fin de la dernière page entière et intacte de son
 * premier flux, trouvée une fois au chargement : ce qui suit est ignoré (d'un fichier Ogg fait
 * de plusieurs morceaux enchaînés, seul le premier est joué). Un fichier Ogg sans aucun son
 * après ses en-têtes est refusé. */
ZARN_Music* ZARN_load_music(const char* path);

/* Lance `music` depuis son début, en fond (l'appel rend la main aussitôt), à la place de la
 * musique qui jouait : une seule musique joue à la fois.
 * `volume` va de 0.0 à 1.0 (le plein volume de la musique) ; une valeur hors de cet intervalle
 * y est ramenée. `loops` est le nombre de fois que la musique est jouée en tout : -1 (ou toute
 * valeur négative) la reprend depuis le début chaque fois qu'elle finit, sans fin, jusqu'à
 * ZARN_stop_music() ; 0 et 1 la jouent une fois ; n la joue n fois, l'une après l'autre.
 * Ne fait rien avec une musique NULL ou quand la sortie son n'est pas ouverte. */
void ZARN_play_music(ZARN_Music* music, float volume, int loops);

/* Arrête aussitôt la musique qui joue. Ne fait rien si aucune ne joue. */
void ZARN_stop_music(void);

/* Libère `music`, en l'arrêtant d'abord si c'est elle qui joue. Ne fait rien avec NULL.
 * Une musique déjà libérée, libérée une seconde fois ou passée à une autre fonction, écrit une
 * ligne sur la sortie d'erreur et l'appel ne fait rien. */
void ZARN_free_music(ZARN_Music* music);

ZARN_END_DECLS

#endif
