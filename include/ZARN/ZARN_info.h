/* ZARN, la bibliothèque elle-même : son nom, sa version, sa licence et l'adresse de ses sources. */
#ifndef ZARN_INFO_H
#define ZARN_INFO_H

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Les quatre opérations ci-dessous rendent des chaînes UTF-8 terminées par un zéro qui
 * appartiennent à la bibliothèque : l'appelant ne les libère ni ne les modifie jamais. Chacune
 * rend la même chaîne à chaque appel ; aucune n'a besoin de fenêtre ni ne peut échouer. */

/* Rend le nom de la bibliothèque : "ZARN". */
const char* ZARN_get_package_name(void);

/* Rend la version de la bibliothèque, sous la forme majeure.mineure.correctif (par exemple
 * "0.1.0"). */
const char* ZARN_get_version(void);

/* Rend le nom court de la licence sous laquelle la bibliothèque et ses exemples sont
 * distribués, la licence publique générale GNU, version 3 ou toute version ultérieure ; il se
 * lit dans "la licence %s". Le texte complet est dans le fichier gpl.txt du dossier des
 * sources. */
const char* ZARN_get_licence(void);

/* Rend l'adresse où l'on peut obtenir le code source de la bibliothèque, sur une ligne. Elle
 * est choisie quand on configure la bibliothèque (variable CMake ZARN_SOURCE_URL ; par défaut,
 * l'adresse file:// du dossier des sources d'où elle a été compilée). */
const char* ZARN_get_web_distribution(void);

ZARN_END_DECLS

#endif
