// Exemple : demander à la librairie son nom, sa version, sa licence et l'adresse de son code
// source, et les afficher dans une boîte de texte jusqu'à l'appui sur Échap.
// Fonctions présentées : ZARN_get_package_name, ZARN_get_version, ZARN_get_licence,
// ZARN_get_web_distribution, ZARN_draw_adapted_text_box.
#include <stdio.h>

#include <ZARN/ZARN_all.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    char message[5000];
    int taille_interlinge = 9;
    int touche;

    // Initialisation
    ZARN_create_window("beginner - 10 - library informations", "library informations", 640, 480);

    // Le texte de la boîte. Les chaînes rendues par ZARN_get_... appartiennent à la
    // librairie : on ne les libère pas. snprintf coupe le texte s'il dépasse le tableau.
    snprintf(message, 5000,
             "Nom de la librairie : %s\n"
             "Version : %s\n"
             "Licence : %s\n"
             "Addresse internet où se trouve le code source de la librairie :\n"
             "    %s\n"
             "\n"
             "Cette librairie est distibuée sous le terme de la licence %s. Vous trouverez une\n"
             "copie de cette licence dans le fichier gpl.txt du répertoire courant.\n"
             "\n"
             "La licence %s garantit à l'utilisateur les droits suivants :\n"
             "    1. La liberté d'exécuter le logiciel, pour n'importe quel usage ;\n"
             "    2. La liberté d'étudier le fonctionnement d'un programme et de l'adapter \n"
             "        à ses besoins, ce qui passe par l'accès aux codes sources ;\n"
             "    3. La liberté de redistribuer des copies ;\n"
             "    4. La liberté de rendre publiques des versions modifiées pour en faire \n"
             "       bénéficier la communauté.\n"
             "\n"
             "La licence GPL impose aussi quelques devoirs. Par exemple, si vous distribuez un\n"
             " programme utilisant ZARN, vous devez le faire sous une licence compatible GPL.",
             ZARN_get_package_name(), ZARN_get_version(), ZARN_get_licence(),
             ZARN_get_web_distribution(), ZARN_get_licence(), ZARN_get_licence());

    // Une boîte ajustée au texte : bord noir, texte vert, fond noir, lignes alignées à gauche.
    ZARN_draw_adapted_text_box(10, 10, message, taille_interlinge, ZARN_rgba(0, 0, 0, 255),
                               ZARN_rgba(0, 255, 0, 255), ZARN_rgba(0, 0, 0, 255),
                               ZARN_TEXT_LEFT);
    ZARN_actualise_window();

    // On attend l'appui sur Échap ; les autres touches ne font rien.
    touche = 0;
    while (touche != ZARN_KEYBOARD_ESCAPE) {
        ZARN_wait_keyboard(&touche, NULL, NULL);
    }

    // Libération
    ZARN_free_window();
    return 0;
}
