// Exemple : tirer au hasard un entier, un réel et un booléen, et les afficher dans le terminal.
// Aucune fenêtre n'est ouverte.
// Fonctions présentées : ZARN_get_random_integer, ZARN_get_random_double,
// ZARN_get_random_boolean.
#include <stdio.h>

#include <ZARN/ZARN_all.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    // Un entier entre 3 et 100 (les deux bornes peuvent sortir).
    int resultat_i = ZARN_get_random_integer(3, 100);
    printf("Entier aléatoire entre 3 et 100 : %i\n", resultat_i);

    // Un réel entre 3.0 (possible) et 100.0 (jamais atteint).
    double resultat_d = ZARN_get_random_double(3.0, 100.0);
    printf("Réel aléatoire entre 3.0 et 100.0 : %f\n", resultat_d);

    // Un booléen : 1 pour vrai, 0 pour faux.
    int resultat_b = ZARN_get_random_boolean();
    printf("Boolean aléatoire : %i\n", resultat_b);

    return 0;
}
