// Exemple : demander un message à l'utilisateur dans une zone de saisie, puis l'afficher
// pendant deux secondes.
// Fonctions présentées : ZARN_wait_prompt (et free pour la ligne rendue).
#include <stdlib.h>

#include <ZARN/ZARN_all.h>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    char* text;  // la ligne tapée, rendue par ZARN_wait_prompt

    // Initialisation
    ZARN_create_window("beginner - 7 - prompt", "prompt", 640, 480);

    // La consigne est affichée avant que la zone de saisie ne s'ouvre.
    ZARN_draw_text(10, 10, "Veuillez entrer un message dans la fenêtre ci-dessous.",
                   ZARN_rgba(0, 255, 0, 255));
    ZARN_actualise_window();

    // Attente de la saisie : la fonction dessine la zone (bord rouge, texte vert, fond noir)
    // et ne rend la main que lorsque l'utilisateur a validé sa ligne avec Entrée.
    ZARN_Color noir = ZARN_rgba(0, 0, 0, 255);
    ZARN_Color vert = ZARN_rgba(0, 255, 0, 255);
    ZARN_Color rouge = ZARN_rgba(255, 0, 0, 255);
    ZARN_wait_prompt(10, 70, 200, 90, rouge, vert, noir, "message : ", &text);

    // On affiche la ligne reçue, telle quelle, pendant 2 secondes.
    ZARN_draw_text(10, 80, text, vert);
    ZARN_actualise_window();
    ZARN_wait_seconds(2);

    // Libération : la ligne nous appartient, on la rend avec free avant de fermer la fenêtre.
    free(text);
    ZARN_free_window();
    return 0;
}
