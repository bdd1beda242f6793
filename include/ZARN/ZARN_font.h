/* ZARN, les polices : des polices TrueType chargées depuis des fichiers, pour écrire des textes.
 * Sous Debian, les polices du système sont dans /usr/share/fonts/ (fc-list les énumère). */
#ifndef ZARN_FONT_H
#define ZARN_FONT_H

#include "ZARN_color.h"

/* Une police TrueType à une taille donnée. */
typedef struct ZARN_Font ZARN_Font;

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Ouvre le fichier de police TrueType (ou OpenType) `path` pour écrire à la taille `size`,
 * en points à 72 points par pouce : `size` est la hauteur en pixels du cadratin de la police.
 * Une ligne écrite avec elle est plus haute, de la place que la police garde pour ses accents
 * et ses jambages (combien, cela dépend de la police). N'a pas besoin de fenêtre. Renommer ou
 * remplacer le fichier ensuite ne change pas la police.
 * Rend une police neuve, à l'appelant, qui la libère avec ZARN_free_font().
 * Si le fichier manque, n'est pas un fichier ordinaire (un dossier, un périphérique, un tube :
 * refusé aussitôt), dépasse 64 Mio ou n'est pas une police lisible, ou si `size` n'est pas
 * entre 1 et 1000, écrit une ligne sur la sortie d'erreur nommant le fichier et la raison, et
 * rend NULL ; les autres opérations sur les polices acceptent ce NULL et n'en font rien.
 * Une police encore ouverte à la fin du programme (ou quand la bibliothèque cesse d'écrire des
 * textes) est fermée à ce moment-là ; écrire avec elle ensuite ne fait rien, et
 * ZARN_free_font() la libère toujours. */
ZARN_Font* ZARN_load_font(const char* path, int size);

/* Écrit une ligne de texte UTF-8 en `color`, son coin haut gauche en (x, y), avec les
 * caractères de `font` : comme ZARN_draw_text() avec la police par défaut. Le texte n'est
 * jamais coupé en lignes ("\n" et les autres caractères de contrôle ne dessinent rien), ce
 * qui sort de la fenêtre est coupé, et rien ne se voit avant ZARN_actualise_window(). Un
 * caractère que la police n'a pas s'écrit avec sa marque de caractère manquant ; de l'UTF-8
 * invalide, avec un signe de remplacement.
 * Attention à l'ordre des paramètres : la police vient avant la couleur.
 * Ne fait rien si `font` ou `text` est NULL, si le texte est vide, ou sans fenêtre. */
void ZARN_draw_text_with_font(int x, int y, const char* text, ZARN_Font* font,
                              ZARN_Color color);

/* Libère `font`, qui ne doit plus servir ensuite. Marche avant comme après la fermeture de la
 * fenêtre. Ne fait rien si `font` est NULL.
 * Une police déjà libérée, libérée une seconde fois ou passée à une autre fonction, écrit une
 * ligne sur la sortie d'erreur et l'appel ne fait rien. */
void ZARN_free_font(ZARN_Font* font);

/* Ajout propre à ZARN. Ouvre la police par défaut de la bibliothèque (celle de
 * ZARN_draw_text(), qui fait 12) à la taille `size`, sans fichier à chercher : pour écrire plus
 * gros, passez-la à ZARN_draw_text_with_font(). La taille suit la même unité que celle de
 * ZARN_load_font(). Rend une police neuve, à libérer avec ZARN_free_font(). Si `size` ne va pas
 * de 1 à 1000, écrit une ligne sur la sortie d'erreur et rend NULL. Ne demande pas de
 * fenêtre. */
ZARN_Font* ZARN_load_default_font(int size);

ZARN_END_DECLS

#endif
