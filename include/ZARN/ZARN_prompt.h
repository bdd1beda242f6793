/* ZARN, les zones de saisie : des boîtes encadrées où l'utilisateur tape une ligne de texte,
 * soit en un seul appel qui attend (ZARN_wait_prompt), soit dans des zones qui vivent dans la
 * fenêtre et rendent leurs lignes en événements ZARN_PROMPT (ZARN_create_prompt). Les deux
 * sortes éditent et dessinent leur texte de la même façon : le message, puis le texte tapé
 * (lettres accentuées comprises) et un curseur, sur une ligne à gauche de la boîte, à mi-hauteur ;
 * Retour arrière efface le dernier caractère, Entrée valide ; un texte plus large que la boîte
 * est décalé pour que sa fin reste visible. */
#ifndef ZARN_PROMPT_H
#define ZARN_PROMPT_H

#include "ZARN_color.h"

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Une zone de saisie qui vit dans la fenêtre ; ses lignes arrivent en événements ZARN_PROMPT. */
typedef struct ZARN_Prompt ZARN_Prompt;

/* Dessine une zone de saisie de `width` x `height` pixels dont le coin haut gauche est (x, y),
 * avec un contour d'un pixel en `border_color`, un fond `background_color` et `message` (UTF-8)
 * en `text_color` devant ce que tape l'utilisateur, la montre, et attend que l'utilisateur
 * valide la ligne avec Entrée. Pendant ce temps, toutes les entrées du clavier et de la souris
 * vont à la zone et aucune n'est gardée pour plus tard (Échap ne fait rien) ; une touche tenue
 * se répète. Les zones faites par ZARN_create_prompt() lui laissent le clavier. Quand l'attente
 * finit, les pixels que la zone couvrait sont remis comme avant (montrés au prochain
 * ZARN_actualise_window()) ; les entrées venues après Entrée restent pour le programme.
 * Range dans `*text` une chaîne UTF-8 neuve, terminée par un zéro, qui tient la ligne tapée
 * seule, sans le message ; l'appelant la possède et la libère avec free(). `text` peut être
 * nul : la ligne est alors perdue. Un `message` nul compte comme un message vide.
 * Rend 1 quand une ligne a été validée. Sans fenêtre, écrit une ligne sur la sortie d'erreur,
 * range une chaîne vide neuve et rend 0 ; si la fenêtre disparaît pendant l'attente, range une
 * chaîne vide neuve et rend 0. */
int ZARN_wait_prompt(int x, int y, int width, int height, ZARN_Color border_color,
                     ZARN_Color text_color, ZARN_Color background_color, const char* message,
                     char** text);

/* Crée une zone de saisie dans la fenêtre : `width` x `height` pixels, coin haut gauche en
 * (x, y), dessinée comme la zone de ZARN_wait_prompt() par ZARN_draw_all_prompt().
 * Un clic dans la zone lui donne le clavier (ce clic n'est pas rendu au programme) ; tant
 * qu'elle a le clavier, les événements du clavier et de la souris vont à elle, ZARN_get_event()
 * ne les rend pas, et une touche tenue s'y répète. Entrée rend la ligne tapée en un événement
 * ZARN_PROMPT, dont le texte est une chaîne neuve que l'appelant libère avec free() et dont la
 * zone est celle-ci ; la zone se vide alors et garde le clavier. Un clic hors de toute zone
 * (rendu comme d'habitude) ou Échap lui retire le clavier. Plusieurs zones peuvent exister à la
 * fois. Rend la zone, que l'appelant libère avec ZARN_free_prompt(). Sans fenêtre, écrit une
 * ligne sur la sortie d'erreur et rend NULL. Un `message` nul compte comme un message vide. */
ZARN_Prompt* ZARN_create_prompt(int x, int y, int width, int height, ZARN_Color border_color,
                                ZARN_Color text_color, ZARN_Color background_color,
                                const char* message);

/* Dessine toutes les zones de saisie de la fenêtre qui n'ont pas été libérées, dans l'ordre de
 * leur création, avec leur message et le texte en cours ; celle qui a le clavier montre un
 * curseur. À appeler après les autres dessins et avant ZARN_actualise_window(). Ne fait rien
 * sans fenêtre ou sans zone. */
void ZARN_draw_all_prompt(void);

/* Libère une zone de saisie, même si elle a le clavier (le clavier revient alors au
 * programme), et jette ses lignes pas encore lues. Ne fait rien avec NULL. La zone ne doit plus
 * servir ensuite.
 * Libérer une seconde fois une zone déjà libérée écrit une ligne sur la sortie d'erreur et ne
 * fait rien. */
void ZARN_free_prompt(ZARN_Prompt* prompt);

ZARN_END_DECLS

#endif
