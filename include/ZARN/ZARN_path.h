/* ZARN, les chemins : les dossiers du programme, et des chemins de fichiers construits et
 * découpés. */
#ifndef ZARN_PATH_H
#define ZARN_PATH_H

/* Permet au compilateur d'avertir quand la liste des morceaux de ZARN_build_path ne finit pas
 * par NULL. (Pas en C++ là où NULL n'y est pas un pointeur mais l'entier 0, comme avec la
 * bibliothèque C de la version web : le compilateur y prendrait le NULL final pour une faute.) */
/* Ni dans le C++ de MinGW (Windows), où NULL vaut l'entier 0LL. */
#if (defined(__GNUC__) || defined(__clang__)) && !(defined(__cplusplus) && (defined(__EMSCRIPTEN__) || defined(__MINGW32__)))
#define ZARN_NULL_TERMINATED __attribute__((sentinel))
#else
#define ZARN_NULL_TERMINATED
#endif

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Dans tous les chemins ci-dessous, le séparateur est la barre oblique '/'. */

/* Rend le chemin absolu du dossier courant, tel qu'il était au premier appel.
 * La chaîne est à la bibliothèque : ne la libérez jamais. Elle reste valable et inchangée
 * jusqu'à la fin du programme (changer ensuite de dossier courant ne la change pas). Quand le
 * système ne peut pas donner le dossier courant (il a été supprimé, par exemple), une ligne est
 * écrite sur la sortie d'erreur et le résultat est ".".
 * La passer à free() est une faute de l'appelant, que la bibliothèque ne peut ni voir ni
 * signaler (comme pour les deux répertoires ci-dessous) : le programme peut alors s'arrêter net
 * ou corrompre sa mémoire. */
const char* ZARN_get_current_directory(void);

/* Rend le dossier des fichiers temporaires : celui que nomme la variable d'environnement
 * TMPDIR quand c'est le chemin absolu d'un dossier qui existe, sinon "/tmp". Lu au premier
 * appel ; la chaîne est à la bibliothèque, jamais libérée, valable et inchangée jusqu'à la fin
 * du programme. Elle n'a pas de séparateur à la fin (sauf si c'est "/"). */
const char* ZARN_get_temporary_directory(void);

/* Rend le dossier personnel de l'utilisateur qui lance le programme : la variable
 * d'environnement HOME quand elle tient un chemin absolu, sinon celui que la base des
 * utilisateurs donne pour lui. Quand aucun des deux n'en donne, une ligne est écrite sur la
 * sortie d'erreur et le résultat est "/". Lu au premier appel ; la chaîne est à la
 * bibliothèque, jamais libérée, valable et inchangée jusqu'à la fin du programme. Elle n'a pas
 * de séparateur à la fin (sauf si c'est "/"). */
const char* ZARN_get_home_directory(void);

/* Rendent une valeur non nulle quand quelque chose existe à `path` / quand `path` nomme un
 * fichier ordinaire qui existe / un dossier qui existe, et 0 sinon. Un chemin relatif part du
 * dossier courant ; les liens symboliques sont suivis (un lien vers rien n'existe pas). Elles
 * regardent le système de fichiers : un chemin où rien ne peut être trouvé (faute de droit
 * pour regarder aussi) donne 0 pour les trois. Un `path` NULL ou vide donne 0. */
int ZARN_path_exists(const char* path);
int ZARN_path_is_a_file(const char* path);
int ZARN_path_is_a_directory(const char* path);

/* Rendent une valeur non nulle quand `path` est absolu (il commence par '/') / quand il est
 * relatif (tout autre texte, "" compris), et 0 sinon. Seul le texte compte, que le chemin
 * existe ou non : pour tout chemin, exactement l'une des deux est non nulle. Un `path` NULL
 * n'est ni l'un ni l'autre : les deux rendent 0. */
int ZARN_path_is_absolute(const char* path);
int ZARN_path_is_relative(const char* path);

/* Joint en un seul chemin les morceaux `first`, puis chaque paramètre suivant, dans leur ordre.
 * La liste finit par NULL : ZARN_build_path("/home/eva", "images", "chat.png", NULL) donne
 * "/home/eva/images/chat.png". On peut donner autant de morceaux qu'on veut.
 * Entre deux morceaux, il y a exactement un séparateur : ceux de la fin d'un morceau et du début
 * du suivant n'en font qu'un ("a/" et "/b" donnent "a/b"). Les séparateurs du début du premier
 * morceau et de la fin du dernier sont gardés : "/" puis "tmp" donne "/tmp", et un morceau est
 * joint après les autres même s'il commence par '/'. Les morceaux vides sont sautés. Le texte
 * de chaque morceau est gardé tel quel : les éléments "." et ".." et les séparateurs doublés à
 * l'intérieur d'un morceau ne sont pas simplifiés.
 * Rend une chaîne neuve que l'appelant possède et libère avec free() ; "" quand il n'y a aucun
 * morceau (`first` est NULL) ou seulement des vides ; NULL seulement si la mémoire manque. */
char* ZARN_build_path(const char* first, ...) ZARN_NULL_TERMINATED;

/* Rend le dernier élément de `path` : le texte après son dernier séparateur, sans compter les
 * séparateurs de la fin, en une chaîne neuve que l'appelant possède et libère avec free().
 *   "/home/eva/chat.png" -> "chat.png"      "chat.png" -> "chat.png"
 *   "/home/eva/"         -> "eva"           "/"        -> "/"
 *   ""                   -> ""              "a/."      -> "."
 * `path` ne change pas. Rend NULL quand `path` est NULL ou que la mémoire manque. */
char* ZARN_get_base_name(const char* path);

/* Rend le dossier de `path` : le texte jusqu'à son dernier séparateur, sans compter les
 * séparateurs de la fin, sans séparateur à sa fin (sauf pour la racine "/"), en une chaîne
 * neuve que l'appelant possède et libère avec free().
 *   "/home/eva/chat.png" -> "/home/eva"     "chat.png" -> "."
 *   "/home/eva/"         -> "/home"         "/chat.png" -> "/"
 *   "/"                  -> "/"             "a//b"     -> "a"
 *   ""                   -> "."             "a/."      -> "a"
 * Un chemin sans séparateur est dans le dossier courant : son dossier est ".".
 * `path` ne change pas. Rend NULL quand `path` est NULL ou que la mémoire manque. */
char* ZARN_get_directory_name(const char* path);

ZARN_END_DECLS

#endif
