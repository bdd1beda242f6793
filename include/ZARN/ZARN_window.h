/* ZARN, la fenêtre : l'unique fenêtre du programme, son image hors écran, le plein écran et la
 * fonction de sortie.
 *
 * Sans fenêtre (avant ZARN_create_window(), après ZARN_free_window()), la bibliothèque reste
 * utilisable et rien ne plante : les dessins (formes, textes, boîtes, images, animations) ne
 * font rien, ZARN_actualise_window() ne montre rien, ZARN_get_event() rend ZARN_NONE, et
 * ZARN_get_window_width() et ZARN_get_window_height() rendent 0. La première fois que
 * ZARN_actualise_window(), ZARN_change_window_size(), ZARN_enable_full_screen(),
 * ZARN_disable_full_screen(), ZARN_save_screen(), ZARN_load_screen() ou un dessin est appelé
 * sans fenêtre, une ligne le dit sur la sortie d'erreur, de la forme
 * "aucune fenêtre n'est ouverte : ZARN_actualise_window n'affiche rien" ; les appels suivants
 * du même genre ne disent plus rien. Mesurer un texte n'a pas besoin de fenêtre et ne dit rien.
 * Une attente que seule une touche ou un clic peut finir (ZARN_wait_keyboard(),
 * ZARN_wait_mouse(), ZARN_wait_keyboard_or_mouse()) écrit une ligne sur la sortie d'erreur
 * disant qu'aucune fenêtre n'est ouverte et rend la main aussitôt, sans rien écrire dans ses
 * paramètres ; une attente avec un délai dure simplement son délai. Ce qui n'a pas besoin de
 * fenêtre (images, polices, sons, horloges, XML, chemins) marche comme d'habitude.
 *
 * Tailles : une zone de dessin a au plus 8192 pixels de côté et 2^24 (16777216, autant que
 * 4096 x 4096) pixels en tout, quel que soit l'écran. */
#ifndef ZARN_WINDOW_H
#define ZARN_WINDOW_H

#include "ZARN_color.h"

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Ouvre la fenêtre du programme, de `width` x `height` pixels, avec le titre `title` (UTF-8,
 * montré tel quel). `short_title`, un nom plus court, est accepté mais pas montré : les
 * systèmes où tourne la bibliothèque montrent `title` partout.
 * La zone de dessin est d'abord noire. Tout se dessine dans une image hors écran, que
 * ZARN_actualise_window() montre.
 * Sans écran, avec une largeur ou une hauteur inférieure à 1, ou une taille au-delà des
 * limites ci-dessus (plus de 8192 pixels de côté ou de 2^24 en tout), écrit une ligne sur la
 * sortie d'erreur et termine le programme avec le code 1. La taille est vérifiée d'abord : une
 * fenêtre déjà ouverte reste alors telle quelle jusqu'à la fin du programme.
 * Appelée quand une fenêtre est ouverte, ferme d'abord celle-ci (ce qui y était dessiné et les
 * entrées pas encore lues sont perdus, le plein écran est quitté), puis ouvre la nouvelle,
 * noire, avec le nouveau titre et la nouvelle taille ; une fonction donnée à
 * ZARN_execute_at_exit() reste en place.
 * La ligne d'erreur dit en français pourquoi la fenêtre ne s'ouvre pas (plus aucun fichier ne
 * peut être ouvert, le serveur X nommé par DISPLAY ne répond pas, aucun écran n'est nommé...) ;
 * quand SDL en dit plus, ses propres mots suivent, entre parenthèses : « (SDL : ...) ».
 * Quand l'environnement nomme un serveur X seul (DISPLAY définie, WAYLAND_DISPLAY non) et que
 * SDL_VIDEODRIVER ne nomme aucun pilote, la fenêtre s'ouvre sur ce serveur X, sans essayer
 * d'autre système d'affichage.
 * Si l'écran de la fenêtre disparaît pendant que le programme tourne (le serveur X s'arrête ou
 * coupe la connexion), le programme écrit une ligne sur la sortie d'erreur et s'arrête aussitôt
 * avec le statut 1. */
void ZARN_create_window(const char* title, const char* short_title, int width, int height);

/* Ferme la fenêtre et libère ce qu'elle tient. Ne fait rien si aucune fenêtre n'est ouverte.
 * La bibliothèque garde une connexion à l'écran jusqu'à la fin du programme : un serveur X qui
 * se réinitialise au départ de son dernier client ne le fait pas entre deux fenêtres, et la
 * fenêtre suivante s'ouvre comme la première. */
void ZARN_free_window(void);

/* Montre dans la fenêtre tout ce qui a été dessiné depuis sa création. Prend aussi au passage
 * les entrées arrivées (une demande de fermeture est traitée ici aussi). Ne montre rien sans
 * fenêtre.
 *
 * Cadence : une image est montrée au plus une fois par rafraîchissement de l'écran (celui que
 * le système donne pour l'écran de la fenêtre ; 60 par seconde quand il n'en donne pas, comme
 * sur un écran virtuel). Un appel qui vient moins d'un rafraîchissement après l'image
 * précédente attend la fin de ce rafraîchissement, puis montre son image ; il la montre tout de
 * suite si une entrée arrive pendant l'attente. Une image qui suit une entrée prise depuis la
 * précédente (par ZARN_get_event(), une attente ou une zone de saisie), ou qui vient pendant
 * que le programme lit ZARN_get_event() alors qu'une entrée attend, est montrée tout de suite :
 * une boucle qui traite un événement par tour n'est jamais retenue tant qu'il en reste. Une
 * boucle qui redessine à chaque tour va donc au rythme de l'écran et laisse le processeur libre
 * le reste du temps.
 * Chaque appel montre une image : un programme qui l'appelle après chacun des 100 points d'un
 * même dessin attend 100 rafraîchissements (environ 1,7 s à 60 par seconde) ; dessinez toute
 * l'image, puis appelez-la une fois.
 * Un programme qui a dessiné sans jamais appeler cette fonction (ni attendre dans une zone de
 * saisie, qui montre la fenêtre elle-même) se le voit rappeler, une seule fois, par une ligne
 * sur la sortie d'erreur, quand il commence une attente, quand il se termine, ou après une
 * seconde environ de ZARN_get_event() ; ce rappel n'ajoute aucune attente. */
void ZARN_actualise_window(void);

/* Donne à la zone de dessin la taille `width` x `height` pixels, et à la fenêtre avec elle (en
 * plein écran, la zone est agrandie à la taille de l'écran, et la fenêtre reprend cette taille
 * en quittant le plein écran). Ce qui tient de l'image est gardé, le reste est noir, et le
 * résultat est montré aussitôt. Une taille inférieure à 1 ou au-delà des limites ci-dessus est
 * refusée avec une ligne sur la sortie d'erreur, et la fenêtre reste telle quelle. Ne fait rien
 * sans fenêtre. */
void ZARN_change_window_size(int width, int height);

/* Rend la largeur de la zone de dessin en pixels (0 sans fenêtre). Le plein écran ne la
 * change pas. */
int ZARN_get_window_width(void);

/* Rend la hauteur de la zone de dessin en pixels (0 sans fenêtre). */
int ZARN_get_window_height(void);

/* Passe la fenêtre en plein écran : la zone de dessin garde sa taille en pixels et est agrandie
 * pour remplir l'écran, proportions gardées (des bandes noires là où elles diffèrent). Le mode
 * de l'écran ne change pas. Les positions de la souris restent en pixels de la zone de dessin.
 * Si le système d'affichage refuse le changement de mode (ici comme pour
 * ZARN_disable_full_screen()), une ligne sur la sortie d'erreur le dit, suivie des mots de SDL
 * « (SDL : ...) », et la fenêtre garde son mode. */
void ZARN_enable_full_screen(void);

/* Sort du plein écran : la fenêtre reprend la taille actuelle de la zone de dessin. */
void ZARN_disable_full_screen(void);

/* Rend une valeur non nulle quand la fenêtre est en plein écran, 0 sinon. */
int ZARN_is_full_screen(void);

/* Garde une copie de toute l'image hors écran telle qu'elle est (montrée ou non), à la place de
 * la copie gardée avant. */
void ZARN_save_screen(void);

/* Remet dans l'image hors écran la copie gardée par ZARN_save_screen() (montrée au prochain
 * ZARN_actualise_window()). Ne fait rien si aucune copie n'a été gardée. */
void ZARN_load_screen(void);

/* Donne la fonction `function`, appelée avec `data` quand l'utilisateur demande à fermer la
 * fenêtre, au lieu de terminer le programme : la fenêtre reste ouverte et utilisable, et le
 * programme continue. La fonction est appelée sur le fil du programme, depuis l'appel de la
 * bibliothèque qui a vu la demande (une attente, ZARN_get_event ou ZARN_actualise_window) ;
 * chaque demande suivante l'appelle de nouveau. Elle peut être donnée avant la création de la
 * fenêtre. Une fonction nulle remet le comportement par défaut : une demande de fermeture
 * termine aussitôt le programme, avec le code 0, sans exécuter le code qui suit la boucle. */
void ZARN_execute_at_exit(void (*function)(void* data), void* data);

/* Ajout propre à ZARN. Efface toute la zone de dessin en la peignant de la couleur `color`
 * (par exemple ZARN_rgba(0, 0, 0, 255) pour le noir du départ) : c'est ce que fait
 * ZARN_draw_filled_rectangle(0, 0, largeur, hauteur, color) sur la taille de la fenêtre, qu'on
 * n'a plus à connaître. Une couleur translucide se mêle à l'image comme pour un rectangle.
 * Comme tout dessin, l'effacement ne se voit qu'après ZARN_actualise_window(). Sans fenêtre,
 * le dit une fois sur la sortie d'erreur et ne fait rien. */
void ZARN_clear_window(ZARN_Color color);

ZARN_END_DECLS

#endif
