/* ZARN, le hasard : des entiers, des réels et des booléens tirés d'un même générateur. */
#ifndef ZARN_RANDOM_H
#define ZARN_RANDOM_H

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Les trois opérations tirent d'un même générateur pseudo-aléatoire, initialisé une fois par
 * exécution, au premier tirage, par la source d'entropie du système : deux exécutions donnent
 * des valeurs différentes. Elles n'ont besoin ni de fenêtre ni d'un appel préalable. */

/* Une session enregistrée (variable d'environnement ZARN_RECORD, voir
 * docs/format-enregistrement.md) écrit la graine du générateur dans l'enregistrement, et sa
 * relecture (ZARN_REPLAY) l'utilise à la place de la source d'entropie : une relecture répète
 * exactement les valeurs tirées pendant la session enregistrée. */

/* Rend un entier tiré au hasard entre `lower` et `upper`, tous deux compris, chaque valeur
 * également probable. Les bornes peuvent venir dans les deux ordres : (100, 3) tire comme
 * (3, 100) ; avec deux bornes égales, le résultat est cette borne. */
int ZARN_get_random_integer(int lower, int upper);

/* Rend un réel tiré au hasard, uniformément, entre `lower` compris et `upper` exclu :
 * lower <= résultat < upper. Des bornes inversées sont d'abord remises dans l'ordre : la plus
 * petite peut sortir, la plus grande non ; avec deux bornes égales, le résultat est cette
 * borne. Avec une borne infinie ou NaN, le résultat est NaN. */
double ZARN_get_random_double(double lower, double upper);

/* Rend un booléen tiré au hasard : 1 (vrai) ou 0 (faux), chacun avec la probabilité 1/2. */
int ZARN_get_random_boolean(void);

ZARN_END_DECLS

#endif
