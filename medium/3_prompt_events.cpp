// Exemple : deux zones de saisie côte à côte, servies par une seule boucle d'évènements ;
// chaque ligne validée dans une zone arrive comme un évènement ZARN_PROMPT et s'affiche sous
// sa zone. Écrire "quit" dans la zone de droite termine le programme.
// Fonctions présentées : ZARN_create_prompt, ZARN_draw_all_prompt, ZARN_free_prompt, et
// l'évènement ZARN_PROMPT de ZARN_get_event.
#include <stdlib.h>
#include <string.h>

#include <ZARN/ZARN_all.h>

// Redessine toute la fenêtre et l'affiche.
void affichage(int width, int height, char* texte1, char* texte2)
{
    ZARN_Color noir = ZARN_rgba(0, 0, 0, 255);
    ZARN_Color vert = ZARN_rgba(0, 255, 0, 255);

    ZARN_draw_filled_rectangle(0, 0, width, height, noir);
    ZARN_draw_adapted_text_box(10, 10,
                               "Voici un programme qui permet de gérer deux zones de texte simultanément.\n"
                               "Pour quitter, il suffit d'écrire \"quit\" dans la zone de texte de droite.",
                               9, noir, vert, noir, ZARN_TEXT_CENTER);
    ZARN_draw_text(10, 150, texte1, vert);
    ZARN_draw_text(220, 150, texte2, vert);
    // Les zones de saisie se dessinent après le reste, avant l'affichage.
    ZARN_draw_all_prompt();
    ZARN_actualise_window();
}

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    int width = 640;
    int height = 460;
    ZARN_Prompt* prompt1;
    ZARN_Prompt* prompt2;
    ZARN_Prompt* prompt;  // la zone de la dernière ligne reçue
    char* texte1;         // dernière ligne validée à gauche
    char* texte2;         // dernière ligne validée à droite
    char* texte;          // ligne reçue avec l'évènement
    ZARN_Event event;

    // Initialisation
    ZARN_create_window("medium - 3 - prompt events", "prompt events", width, height);
    ZARN_Color noir = ZARN_rgba(0, 0, 0, 255);
    ZARN_Color vert = ZARN_rgba(0, 255, 0, 255);

    // Chaque texte commence vide, dans un bloc alloué par malloc : on pourra ainsi le
    // libérer avec free comme toutes les lignes reçues ensuite.
    prompt1 = ZARN_create_prompt(10, 100, 200, 30, vert, vert, noir, "Prompt 1 : ");
    texte1 = (char*)malloc(1);
    texte1[0] = '\0';
    prompt2 = ZARN_create_prompt(220, 100, 200, 30, vert, vert, noir, "Prompt 2 : ");
    texte2 = (char*)malloc(1);
    texte2[0] = '\0';
    affichage(width, height, texte1, texte2);

    // Boucle : on cherche un évènement sans jamais attendre, puis on redessine.
    while (1) {
        event = ZARN_get_event(NULL, NULL, NULL, &texte, &prompt, NULL, NULL, NULL,
                               NULL);
        if (event == ZARN_PROMPT) {
            // On reconnaît la zone en comparant les pointeurs ; l'ancienne ligne est libérée.
            if (prompt == prompt1) {
                free(texte1);
                texte1 = texte;
            }
            if (prompt == prompt2) {
                free(texte2);
                texte2 = texte;
            }
        }
        affichage(width, height, texte1, texte2);
        // strcmp compare toute la chaîne : seul "quit", exactement, arrête le programme.
        if (strcmp(texte2, "quit") == 0) {
            break;
        }
    }

    // Libération
    free(texte1);
    free(texte2);
    ZARN_free_prompt(prompt1);
    ZARN_free_prompt(prompt2);
    ZARN_free_window();
    return 0;
}
