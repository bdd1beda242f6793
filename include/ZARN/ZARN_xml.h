/* ZARN, le XML : des valeurs lues dans un fichier XML par le chemin de leur élément. */
#ifndef ZARN_XML_H
#define ZARN_XML_H

/* Un document XML lu, fait par ZARN_load_xml et libéré par ZARN_free_xml. */
typedef struct ZARN_Xml ZARN_Xml;

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Lit et analyse le fichier XML `path` (un chemin relatif part du dossier courant). Rend un
 * document neuf que l'appelant possède et libère avec ZARN_free_xml.
 * Le fichier est seulement lu : aucune entité externe, aucune DTD ni aucun autre fichier n'est
 * chargé, et les entités déclarées dans un DOCTYPE ne sont pas remplacées (une référence à
 * l'une d'elles reste telle quelle dans le texte, par exemple "&nom;") ; seules les cinq
 * entités du XML (&lt; &gt; &amp; &apos; &quot;) et les références de caractère (&#233;
 * &#xE9;) sont remplacées. Les fichiers en UTF-8, UTF-16, UTF-32 et Latin-1 (déclaré dans la
 * déclaration XML) se lisent ; tout texte revient en UTF-8.
 * Un fichier qui manque, ne se lit pas, n'est pas un fichier ordinaire, dépasse 16 Mio, ou dont
 * le balisage est cassé (une balise pas fermée ou qui ne correspond pas, pas d'élément racine
 * ou plusieurs...) donne une ligne sur la sortie d'erreur nommant le fichier et la raison, et le
 * résultat est NULL ; toutes les fonctions de lecture acceptent ce NULL (voir plus bas). Un
 * `path` NULL donne NULL aussi. */
ZARN_Xml* ZARN_load_xml(const char* path);

/* Les trois fonctions de lecture ci-dessous trouvent un nœud de `xml` par `path` et lisent
 * son texte.
 *
 * `path` nomme les éléments depuis l'élément racine, chaque nom précédé d'une barre oblique :
 * "/informations/nom_programme" est l'enfant `nom_programme` de l'élément racine
 * `informations`. Quand plusieurs éléments correspondent, le premier du fichier est lu. Le
 * chemin est en fait une expression XPath 1.0 évaluée depuis le document, et il peut donc dire
 * plus : "/informations/fenetre/@largeur" lit un attribut, "/liste/element[2]" le deuxième
 * `element`, "//titre" le premier `titre` à n'importe quelle profondeur. Un chemin qui ne
 * choisit rien, qui n'est pas du XPath valide, qui ne donne pas de nœud (comme "count(/a)"),
 * qui a plus de 1024 étapes, ou qui est NULL compte comme un élément manquant ; il n'écrit aucun
 * message.
 *
 * Le texte lu est celui du nœud trouvé : pour un élément, tout le texte qu'il contient (celui
 * des éléments qu'il contient compris), mis bout à bout dans l'ordre du fichier ; pour un
 * attribut, sa valeur. Les blancs (espaces, tabulations, fins de ligne) du début et de la fin
 * sont enlevés ; les sections CDATA comptent comme du texte, les commentaires non.
 *
 * `reserved` est gardé pour un usage futur : passez NULL. Les fonctions ne s'en servent pas. */

/* Rend le texte du nœud nommé par `path`, en une chaîne UTF-8 neuve que l'appelant possède et
 * libère avec free() ; "" pour un élément présent qui ne tient pas de texte. La chaîne est
 * toujours de l'UTF-8 valide : les octets d'un fichier qui n'en sont pas (un fichier Latin-1
 * qui se déclare UTF-8) sont chacun remplacés par U+FFFD, le caractère de remplacement. Rend
 * NULL quand l'élément manque, quand `xml` est NULL (un fichier qui n'a pas pu être lu), ou
 * quand la mémoire manque. */
char* ZARN_get_string_value_from_xml(ZARN_Xml* xml, void* reserved, const char* path);

/* Rend le texte du nœud nommé par `path` lu comme un nombre entier en décimal, avec un signe
 * ou non ("2009", "-12", "+7"). Tout le texte doit être ce nombre : "12abc", "1.5", "0x10" et
 * "" n'en sont pas. Rend 0 quand l'élément manque, quand son texte n'est pas un nombre, quand le
 * nombre ne tient pas dans un int, ou quand `xml` est NULL. */
int ZARN_get_integer_value_from_xml(ZARN_Xml* xml, void* reserved, const char* path);

/* Rend le texte du nœud nommé par `path` lu comme un nombre réel, avec un point avant les
 * décimales quels que soient les réglages de langue ("3.14", "-0.5", "2e10", "7"). Tout le
 * texte doit être ce nombre : "3,14", "3.14 m", "inf", "nan" et "" n'en sont pas. Rend 0.0 quand
 * l'élément manque, quand son texte n'est pas un nombre, quand le nombre est trop grand pour un
 * double, ou quand `xml` est NULL. */
double ZARN_get_double_value_from_xml(ZARN_Xml* xml, void* reserved, const char* path);

/* Libère le document et tout ce qu'il tient. Les chaînes rendues par
 * ZARN_get_string_value_from_xml sont à l'appelant et restent valables. Ne fait rien quand
 * `xml` est NULL ; `xml` ne doit plus servir ensuite.
 * Un document déjà libéré, libéré une seconde fois ou passé à une autre fonction, écrit une
 * ligne sur la sortie d'erreur et l'appel ne fait rien (les lectures rendent NULL, 0 ou 0.0). */
void ZARN_free_xml(ZARN_Xml* xml);

ZARN_END_DECLS

#endif
