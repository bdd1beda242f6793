/* ZARN, les animations : des séquences d'étapes avec des calques et des sons, des livres
 * d'animations, et la cadence de la boucle.
 *
 * Une séquence (ZARN_Animation_sequence) décrit une animation : une liste ordonnée d'étapes.
 * Chaque étape tient une image par calque (le calque 0 d'abord), un son ou aucun par canal de
 * son, et une durée comptée en mises à jour. Une séquence se sert de ces images et de ces sons
 * sans les posséder : ils doivent vivre plus longtemps qu'elle.
 * Une animation (ZARN_Animation) est une lecture d'une séquence : son étape courante, le nombre
 * de mises à jour que cette étape a déjà duré, son sens de lecture, et pour chaque canal de son
 * s'il s'entend et à quel volume. Une animation n'avance que quand on la met à jour, en général
 * une fois par tour de la boucle du programme ; ZARN_delay_according_to_frame_rate() donne sa
 * cadence à cette boucle.
 *
 * Un livre d'animations (ZARN_Animation_book) est un ensemble de séquences nommées, lu dans un
 * fichier XML ; le livre les possède, avec les images et les sons qu'il a chargés pour elles.
 * Le fichier ressemble à ceci :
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
 * - <animation_book> est la racine ; il tient autant d'éléments <sequence> qu'on veut.
 * - <sequence> : `name` (obligatoire, unique dans le livre) est le nom que cherche
 *   ZARN_get_animation_from_name(). `layers` et `sound_channels` donnent le nombre de calques
 *   et de canaux de son de ses étapes ; chacun vaut par défaut un de plus que le plus grand
 *   calque ou canal que ses étapes utilisent (au moins un calque ; aucun canal quand aucune
 *   étape n'a de son). Ses éléments <frame> sont les étapes, dans l'ordre de lecture en avant.
 * - <frame> : `duration`, un nombre entier de mises à jour, au moins 1 (1 par défaut). Elle
 *   tient au plus une <image> par calque et un <sound> par canal ; un calque ou un canal
 *   qu'elle ne nomme pas n'a pas d'image ou pas de son dans cette étape.
 * - <image> : `file` (obligatoire), un fichier image du dossier des images donné à
 *   ZARN_load_animation_book() ; `layer` (0 par défaut). Le rectangle facultatif `x`, `y`
 *   (0 par défaut), `width` et `height` (par défaut, jusqu'aux bords droit et bas de l'image)
 *   ne prend que cette partie de l'image, comme la découpe ZARN_copy_partial_image() : il peut
 *   dépasser des bords de l'image (cette partie est transparente) mais doit en couvrir un
 *   morceau, et il a au plus 16384 pixels de côté et 2^25 pixels en tout.
 * - <sound> : `file` (obligatoire), un fichier son du dossier des sons ; `channel` (0 par
 *   défaut).
 * - Les nombres s'écrivent en décimal. Chaque fichier est chargé une fois, quel que soit le
 *   nombre d'étapes qui s'en servent.
 * - Un `file` est un nom relatif dans son dossier ("creature.png", "walk/left.png") : un nom
 *   absolu, ou qui a un élément "..", est refusé, et avec lui tout le livre. De même pour un nom
 *   qui sort de son dossier par un lien symbolique : les liens ne sont suivis que tant qu'ils
 *   restent dedans.
 * - Un livre tient au plus 100000 séquences et 100000 étapes en tout, et ses images et ses sons
 *   au plus 256 Mio ensemble (une image de l x h pixels prend 4 l h octets).
 */
#ifndef ZARN_ANIMATION_H
#define ZARN_ANIMATION_H

#include "ZARN_image.h"
#include "ZARN_audio.h"

/* Une animation : une séquence jouée à un endroit, étape après étape. */
typedef struct ZARN_Animation ZARN_Animation;
/* Une séquence d'étapes, chacune faite de calques (des images) et de sons. */
typedef struct ZARN_Animation_sequence ZARN_Animation_sequence;
/* Un ensemble d'animations nommées lu dans un fichier XML, qui possède leurs images et leurs
 * sons. */
typedef struct ZARN_Animation_book ZARN_Animation_book;

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* ------------------------------------------------------------------ séquences */

/* Crée une séquence vide dont les étapes auront `nb_layers` calques et `nb_sound_channels`
 * canaux de son, avec de la place prévue pour `nb_frames` étapes. Ce nombre ne fait que prévoir
 * la place : les étapes jouées sont celles qu'on ajoute, et on peut en ajouter plus de
 * `nb_frames`. Comme celles d'un livre, une séquence a de 1 à 64 calques et de 0 à 64 canaux
 * de son : hors de ces bornes, ou avec `nb_frames` négatif, rien n'est créé, une ligne sur la
 * sortie d'erreur en dit la cause et le résultat est NULL.
 * L'appelant possède le résultat et le libère avec ZARN_free_animation_sequence(). */
ZARN_Animation_sequence* ZARN_create_animation_sequence(int nb_frames, int nb_layers,
                                                        int nb_sound_channels);

/* Ajoute une étape à `sequence`, après les étapes déjà ajoutées.
 * `images` est un tableau d'une image par calque de la séquence, le calque 0 d'abord, ou NULL
 * pour une étape sans image ; une image NULL laisse ce calque vide dans cette étape. `sounds`
 * est un tableau d'un son (ou NULL) par canal de son, ou NULL quand l'étape ne joue aucun son.
 * Les tableaux sont copiés, pas les images et les sons : ceux-ci doivent vivre plus longtemps
 * que la séquence. `delay` est le nombre de mises à jour que dure l'étape ; moins de 1 compte
 * comme 1. Attention à l'ordre des paramètres : la séquence vient en dernier.
 * Ne fait rien avec une séquence NULL.
 * Une séquence prend au plus 100000 étapes ; au-delà, l'étape n'est pas ajoutée et une ligne le
 * dit. Une image ou un son déjà libéré laisse son calque ou son canal vide, avec une ligne. */
void ZARN_add_frame_in_animation_sequence(ZARN_Image** images, ZARN_Sound** sounds, int delay,
                                          ZARN_Animation_sequence* sequence);

/* Libère la séquence, pas les images et les sons de ses étapes. Les animations encore faites
 * sur elle deviennent vides (elles ne dessinent et ne jouent plus rien), sans danger ;
 * libérez-les comme d'habitude. Ne fait rien avec NULL. Avec une séquence qui appartient à un
 * livre (c'est le livre qui la libère) ou déjà libérée, écrit une ligne sur la sortie d'erreur
 * et ne fait rien ; libérée avant les animations faites sur elle, elle l'est quand même, avec
 * une ligne. */
void ZARN_free_animation_sequence(ZARN_Animation_sequence* sequence);

/* ------------------------------------------------------------------ animations */

/* Crée une animation sur `sequence`, qui doit vivre plus longtemps qu'elle. Elle commence à la
 * première étape ajoutée, arrêtée : les mises à jour ne la font avancer qu'après
 * ZARN_play_animation() ou ZARN_play_revert_animation(). Ses canaux de son sont d'abord
 * coupés, au volume 1.0. Commencer ne joue pas les sons de la première étape : les sons se
 * jouent quand on entre dans les étapes.
 * L'appelant possède le résultat et le libère avec ZARN_free_animation().
 * Avec une séquence NULL, l'animation est vide : elle ne dessine et ne joue rien. */
ZARN_Animation* ZARN_create_animation(ZARN_Animation_sequence* sequence);

/* Libère l'animation ; les sons qu'elle a lancés vont jusqu'à leur fin. Ne fait rien avec NULL.
 * Une animation déjà libérée, libérée une seconde fois ou passée à une autre fonction, écrit
 * une ligne sur la sortie d'erreur et l'appel ne fait rien. */
void ZARN_free_animation(ZARN_Animation* animation);

/* Fait avancer l'animation à chaque mise à jour suivante : quand l'étape courante a duré sa
 * durée, l'étape suivante dans l'ordre d'ajout devient courante, et après la dernière revient la
 * première. Appelée sur une animation qui joue en arrière, elle la retourne aussitôt : l'étape
 * courante et les mises à jour qu'elle a déjà duré sont gardées. Ne fait rien avec NULL. */
void ZARN_play_animation(ZARN_Animation* animation);

/* Comme ZARN_play_animation(), en arrière : l'étape précédente suit, et avant la première
 * revient la dernière. */
void ZARN_play_revert_animation(ZARN_Animation* animation);

/* Avance d'une mise à jour l'animation qui joue : l'étape courante a duré une mise à jour de
 * plus, et quand ce compte atteint la durée de l'étape, l'étape suivante dans le sens de lecture
 * devient courante, avec un compte de 0. En entrant dans une étape, chacun de ses sons dont le
 * canal est allumé est joué une fois au volume de ce canal, en fond (comme ZARN_play_sound()).
 * Ne fait rien avec NULL, sur une animation pas encore jouée, ou sur une séquence vide. */
void ZARN_update_animation(ZARN_Animation* animation);

/* Dessine dans la fenêtre l'image du calque `layer` de l'étape courante, son coin haut gauche
 * en (x, y), comme la dessine ZARN_draw_image() (selon son alpha ; ce qui sort de la fenêtre
 * est coupé). Ne change pas l'animation. Ne dessine rien avec NULL, une séquence vide, un
 * calque qui n'existe pas, ou une étape sans image sur ce calque. */
void ZARN_draw_animation(ZARN_Animation* animation, int layer, int x, int y);

/* Allume les sons du canal `channel` : désormais, ils se jouent quand l'animation entre dans les
 * étapes qui les portent. Ne fait rien avec NULL ou un canal qui n'existe pas. */
void ZARN_turn_on_sound_on_animation(ZARN_Animation* animation, int channel);

/* Coupe les sons du canal `channel` : ils ne se jouent plus en entrant dans les étapes ; un son
 * du canal qui joue déjà va jusqu'à sa fin (ZARN_stop_all_sounds() l'arrête). Ne fait rien avec
 * NULL ou un canal qui n'existe pas. */
void ZARN_turn_off_sound_on_animation(ZARN_Animation* animation, int channel);

/* Règle le volume des sons du canal `channel`, de 0.0 (muet) à 1.0 (le plein volume des sons),
 * pour les sons lancés à partir de maintenant. Ne fait rien avec NULL ou un canal qui n'existe
 * pas. */
void ZARN_change_sound_volume_on_animation(ZARN_Animation* animation, int channel,
                                           float volume);

/* ------------------------------------------------------------------ cadence */

/* Règle la cadence du programme, en tours par seconde (24 tant qu'on ne la change pas), et
 * fait repartir de zéro le rythme de ZARN_delay_according_to_frame_rate(). Une cadence de 0 ou
 * moins est refusée avec une ligne sur la sortie d'erreur, et la cadence reste la même. Elle
 * sert à toute boucle, animée ou non. */
void ZARN_change_frame_rate(int rate);

/* Attend la fin de la période en cours de la cadence, pour qu'une boucle qui l'appelle une
 * fois par tour fasse exactement `rate` tours par seconde quel que soit le temps de son propre
 * travail, tant que ce travail dure moins d'une période. Le rythme ne dérive pas avec le temps ;
 * le programme dort pendant l'attente (les entrées qui arrivent sont gardées pour le prochain
 * ZARN_get_event()).
 * Le premier appel finit une période après avoir été fait. Un tour qui a dépassé sa période
 * n'est suivi d'aucune attente, et les tours suivants rattrapent le rythme ; un programme qui a
 * pris une période entière de retard ou plus (un tour très long, une pause entre deux boucles)
 * ne court pas pour rattraper les tours perdus : le rythme repart de ce moment. */
void ZARN_delay_according_to_frame_rate(void);

/* ------------------------------------------------------------------ livres d'animations */

/* Lit le livre d'animations `file` (du XML, comme le décrit le haut de cet en-tête). Les
 * fichiers image qu'il nomme se cherchent dans le dossier `image_directory`, ses fichiers son
 * dans `sound_directory` (un chemin relatif part du dossier courant ; NULL veut dire "."). Chaque
 * fichier est chargé une fois ; les sons ne se chargent que si la sortie son est ouverte
 * (ZARN_init_audio()).
 * Rend un livre neuf, à l'appelant, qui le libère avec ZARN_free_animation_book().
 * Si le livre manque, n'est pas un fichier ordinaire, dépasse 16 Mio, n'est pas du XML bien
 * formé, ne suit pas le format (une séquence sans nom ou d'un nom déjà pris, un nombre qui n'est
 * pas entier ou hors des limites, un élément ou un attribut inconnu, trop de séquences ou
 * d'étapes), ou nomme un fichier hors de son dossier, écrit une ligne sur la sortie d'erreur
 * qui dit où et pourquoi, et rend NULL, que toutes les opérations acceptent ; aucune image ni
 * aucun son n'est alors chargé. De même, les fichiers déjà chargés étant libérés, pour un
 * rectangle trop grand ou entièrement hors de son image, ou un livre qui dépasse sa limite de
 * mémoire : un livre est rendu entier ou pas du tout.
 * Un fichier image ou son qui ne se lit pas (absent, pas un fichier ordinaire, pas une image ni
 * un son que la bibliothèque sait lire) a sa propre ligne sur la sortie d'erreur ; le livre se
 * charge quand même, avec ce calque vide ou ce son muet. */
ZARN_Animation_book* ZARN_load_animation_book(const char* file, const char* image_directory,
                                              const char* sound_directory);

/* Rend la séquence du livre qui s'appelle `name` ; elle appartient au livre et vit aussi
 * longtemps que lui : ne la libérez pas. Les animations faites sur elle doivent être libérées
 * avant le livre. Rend NULL avec un livre ou un nom NULL, et, avec une ligne sur la sortie
 * d'erreur, pour un nom que le livre n'a pas. */
ZARN_Animation_sequence* ZARN_get_animation_from_name(ZARN_Animation_book* book,
                                                      const char* name);

/* Libère le livre avec ses séquences et les images et les sons qu'il a chargés (ces sons
 * s'arrêtent s'ils jouent). Les animations encore faites sur ses séquences deviennent vides. Ne
 * fait rien avec NULL.
 * Un livre déjà libéré, libéré une seconde fois ou passé à une autre fonction, écrit une ligne
 * sur la sortie d'erreur et l'appel ne fait rien ; de même pour ses séquences une fois le
 * livre libéré. Libérer le livre avant les animations faites sur ses séquences écrit une ligne,
 * et ces animations ne jouent ni ne dessinent plus rien. */
void ZARN_free_animation_book(ZARN_Animation_book* book);

ZARN_END_DECLS

#endif
