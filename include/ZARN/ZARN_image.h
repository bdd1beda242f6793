/* ZARN, les images : des fichiers PNG, JPEG, BMP et GIF chargés, mis à l'échelle, dessinés et lus
 * pixel par pixel. La version web lit le PNG, le BMP et le GIF, pas le JPEG. */
#ifndef ZARN_IMAGE_H
#define ZARN_IMAGE_H

#include "ZARN_color.h"

/* Une image tenue par la bibliothèque : largeur x hauteur pixels, chacun avec ses composantes
 * rouge, verte, bleue et alpha (de 0 à 255), gardées exactement telles que chargées ou
 * données. */
typedef struct ZARN_Image ZARN_Image;

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Charge le fichier image `path` (un chemin relatif part du dossier courant).
 * Quatre formats se lisent, reconnus à leurs premiers octets quel que soit le nom du fichier :
 * PNG, JPEG, BMP et GIF (sa première image) ; la version web lit le PNG, le BMP et le GIF, pas
 * le JPEG. Tout autre format (TGA, SVG, WebP, TIFF...) est refusé.
 * Chaque pixel garde ses composantes exactement comme le fichier les donne, alpha compris ; un
 * fichier sans alpha donne l'alpha 255 partout, et la couleur transparente d'un GIF l'alpha 0.
 * Chaque appel donne une image neuve et indépendante, même pour le même fichier. N'a pas
 * besoin de fenêtre.
 * Rend une image neuve, à l'appelant, qui la libère avec ZARN_free_image(). Si le fichier
 * manque, n'est pas un fichier ordinaire (un dossier, un périphérique, un tube : refusé
 * aussitôt, sans attendre), dépasse 256 Mio, est d'un autre format ou abîmé, écrit une ligne sur
 * la sortie d'erreur nommant le fichier et la raison, et rend NULL. De même, avant tout
 * décodage, pour une image qui annonce plus de 16384 pixels de côté ou plus de 2^25
 * (33 554 432) pixels en tout ; pour un GIF, cela compte son écran et chacune de ses images.
 * Une image à cette limite occupe 128 Mio ; son chargement demande en plus, un instant, rien
 * pour un PNG, au plus 128 Mio pour un BMP, un GIF ou un JPEG d'une seule passe, et au plus
 * 256 Mio pour un JPEG progressif ou à plusieurs passes, dont le décodeur garde tous les
 * coefficients (384 Mio en tout au pire, pour quatre composantes en pleine résolution). Un JPEG
 * dont les passes demanderaient un décodage trop long (au plus 1000 passes, et moins pour une
 * grande image) est refusé avant d'être décodé, avec une ligne qui en donne le nombre. */
ZARN_Image* ZARN_load_image(const char* path);

/* Libère l'image. Le pointeur ne doit plus servir ensuite. Ne fait rien avec NULL.
 * Une image déjà libérée, libérée une seconde fois ou passée à une autre fonction, écrit une
 * ligne sur la sortie d'erreur (« cette image a déjà été libérée ») et l'appel ne fait rien. */
void ZARN_free_image(ZARN_Image* image);

/* Met l'image, sur place, à la plus grande taille qui tient dans un cadre de `width` x `height`
 * en gardant le rapport de sa largeur à sa hauteur ; une image plus petite est agrandie par la
 * même règle. Un côté est alors celui du cadre ; l'autre est le côté de l'image multiplié par
 * le même facteur, arrondi au pixel le plus proche (les moitiés vers le haut), au moins 1 pixel.
 * L'image est rééchantillonnée en douceur ; les pixels transparents ne déteignent pas sur les
 * pixels visibles. Le même pointeur reste valable et toute opération suivante voit la nouvelle
 * taille.
 * Un cadre dont un côté vaut 0 ou moins laisse l'image telle quelle, de même qu'une nouvelle
 * taille de plus de 16384 pixels de côté ou de 2^25 pixels en tout (avec une ligne sur la
 * sortie d'erreur). Ne fait rien avec NULL. */
void ZARN_resize_image_with_proportions(ZARN_Image* image, int width, int height);

/* Dessine toute l'image dans l'image hors écran de la fenêtre, son coin haut gauche en (x, y).
 * Chaque pixel se pose sur la fenêtre selon son alpha : 255 remplace le pixel de la fenêtre,
 * 0 le laisse, une valeur entre les deux mêle les deux couleurs dans la proportion alpha / 255.
 * Ce qui sort de la fenêtre est coupé. L'image ne change pas. Rien ne se voit avant
 * ZARN_actualise_window(). Ne fait rien avec NULL. Sans fenêtre, ne dessine rien, et le premier
 * appel de ce genre le dit en une ligne sur la sortie d'erreur. */
void ZARN_draw_image(ZARN_Image* image, int x, int y);

/* Donne à la composante alpha de chaque pixel de l'image la valeur `alpha` (de 0,
 * ZARN_ALPHA_TRANSPARENT, à 255, ZARN_ALPHA_OPAQUE ; une valeur hors de cet intervalle est
 * ramenée au bout le plus proche), sur place ; le rouge, le vert et le bleu ne changent pas, et
 * l'ancien alpha est perdu. Ce qui a déjà été dessiné avec l'image ne change pas. Ne fait rien
 * avec NULL. Attention à l'ordre des paramètres : l'alpha vient avant l'image. */
void ZARN_set_alpha_on_image(int alpha, ZARN_Image* image);

/* Range la largeur de l'image en pixels dans *width et sa hauteur dans *height. Chacun des
 * pointeurs peut être NULL ; il n'est alors pas écrit. Avec une image NULL, rien n'est écrit. */
void ZARN_get_image_size(ZARN_Image* image, int* width, int* height);

/* Range les composantes (de 0 à 255) du pixel de l'image en colonne x, ligne y (l'origine est
 * le pixel en haut à gauche de l'image) dans *red, *green, *blue et *alpha, exactement telles
 * que l'image les tient. Chacun des quatre pointeurs peut être NULL ; il n'est alors pas écrit.
 * Une position hors de l'image, ou une image NULL, n'écrit rien. L'image ne change pas. */
void ZARN_get_pixel_on_image(ZARN_Image* image, int x, int y, int* red, int* green, int* blue,
                             int* alpha);

/* Rend une image neuve de `width` x `height` pixels, copie des pixels de `image` dans le
 * rectangle dont le coin haut gauche est (x, y), alpha compris ; l'image de départ ne change
 * pas. Le rectangle peut dépasser de l'image : ses pixels qui tombent en dehors sont d'un noir
 * entièrement transparent (0, 0, 0, 0) dans la copie, qui garde la taille demandée.
 * L'appelant possède le résultat et le libère avec ZARN_free_image(). Rend NULL avec une image
 * NULL et, avec une ligne sur la sortie d'erreur, pour une largeur ou une hauteur de 0 ou moins,
 * ou une taille de plus de 16384 pixels de côté ou de 2^25 pixels en tout. */
ZARN_Image* ZARN_copy_partial_image(ZARN_Image* image, int x, int y, int width, int height);

ZARN_END_DECLS

#endif
