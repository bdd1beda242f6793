// Exemple : tous les genres d'évènements dans une seule boucle. On compte les appuis sur les
// touches, les clics et les mouvements de la souris, on écrit la position du pointeur là où
// il se trouve, et on garde la dernière ligne validée dans chacune des deux zones de saisie.
// Fonctions présentées : ZARN_get_event avec tous ses paramètres (sauf le caractère), et les
// évènements ZARN_KEY, ZARN_PROMPT, ZARN_MOUSE_BUTTON, ZARN_MOUSE_MOTION.
#include <stdio.h>
#include <stdlib.h>

#include <ZARN/ZARN_all.h>

// Redessine toute la fenêtre et l'affiche. mouse_button est reçu mais pas utilisé.
void affichage(int nb_touche, int nb_mouse_click, int nb_mouse_motion, int x, int y,
               int mouse_button, char* texte1, char* texte2, int width, int height)
{
    (void)mouse_button;
    char message[100];
    int taille_interlinge = 5;
    ZARN_Color noir = ZARN_rgba(0, 0, 0, 255);
    ZARN_Color vert = ZARN_rgba(0, 255, 0, 255);
    ZARN_Color rouge = ZARN_rgba(255, 0, 0, 255);

    ZARN_draw_filled_rectangle(0, 0, width, height, noir);
    // Ici les zones de saisie sont dessinées d'abord, sous tout le reste.
    ZARN_draw_all_prompt();
    ZARN_draw_adapted_text_box(10, 160,
                               "Lorsque vous cliquez sur un prompt,\n"
                               "les évènements concernant le clavier et la souris\n"
                               "ne sont plus transmis à l'utilisateur.",
                               taille_interlinge, rouge, vert, noir, ZARN_TEXT_LEFT);

    // Les compteurs : snprintf écrit au plus 100 octets, zéro final compris.
    snprintf(message, 100, "Nombre de fois que l'on a appuyé sur une touche : %i", nb_touche);
    ZARN_draw_text(10, 40, message, vert);
    snprintf(message, 100, "Nombre de fois que la souris a bougé : %i", nb_mouse_motion);
    ZARN_draw_text(10, 60, message, vert);
    snprintf(message, 100, "Nombre de click de souris : %i", nb_mouse_click);
    ZARN_draw_text(10, 80, message, vert);

    // La position du pointeur, écrite à l'endroit du pointeur.
    snprintf(message, 100, "(%d,%d)", x, y);
    ZARN_draw_text(x, y, message, vert);

    ZARN_draw_text(10, 140, texte1, vert);
    ZARN_draw_text(220, 140, texte2, vert);
    ZARN_actualise_window();
}

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    int width = 640;
    int height = 460;
    int sym = -1;           // code de la touche
    int mod = -1;           // état des touches de modification (non lu)
    int state = -1;         // ZARN_PRESSED ou ZARN_RELEASED
    int x = 0;              // position du pointeur
    int y = 0;
    int mouse_button = -1;  // bouton de la souris
    char* texte = NULL;     // ligne reçue avec un évènement ZARN_PROMPT
    ZARN_Prompt* prompt = NULL;
    int nb_touche = 0;
    int nb_mouse_click = 0;
    int nb_mouse_motion = 0;
    int quit = 0;
    ZARN_Event event;
    ZARN_Prompt* prompt1;
    ZARN_Prompt* prompt2;
    char* texte1;
    char* texte2;

    // Initialisation
    ZARN_create_window("medium - 4 events", "4 events", width, height);
    ZARN_Color noir = ZARN_rgba(0, 0, 0, 255);
    ZARN_Color vert = ZARN_rgba(0, 255, 0, 255);
    ZARN_Color bleu = ZARN_rgba(0, 0, 255, 255);

    // Deux zones de saisie ; leurs textes commencent vides, dans un bloc alloué par malloc.
    prompt1 = ZARN_create_prompt(10, 100, 200, 30, bleu, vert, noir, " Prompt 1 : ");
    texte1 = (char*)malloc(1);
    texte1[0] = '\0';
    prompt2 = ZARN_create_prompt(220, 100, 200, 30, bleu, vert, noir, " Prompt 2 : ");
    texte2 = (char*)malloc(1);
    texte2[0] = '\0';
    affichage(0, 0, 0, 0, 0, -1, texte1, texte2, width, height);

    // Boucle : un évènement par tour, sans attente, puis on redessine tout.
    while (quit == 0) {
        event = ZARN_get_event(&sym, &mod, NULL, &texte, &prompt, &x, &y,
                               &mouse_button, &state);
        switch (event) {
            case ZARN_NONE:
                break;
            case ZARN_KEY:
                // Un appui et un relâchement arrivent chacun : on ne compte que l'appui.
                if (state == ZARN_PRESSED) {
                    nb_touche++;
                }
                break;
            case ZARN_PROMPT:
                if (prompt == prompt1) {
                    free(texte1);
                    texte1 = texte;
                }
                if (prompt == prompt2) {
                    free(texte2);
                    texte2 = texte;
                }
                break;
            case ZARN_MOUSE_BUTTON:
                if (state == ZARN_PRESSED) {
                    nb_mouse_click++;
                }
                break;
            case ZARN_MOUSE_MOTION:
                nb_mouse_motion++;
                break;
            default:
                fprintf(stderr, "Erreur : la valeur de l'évènement récupéré est impossible.");
                quit = 1;
                break;
        }
        affichage(nb_touche, nb_mouse_click, nb_mouse_motion, x, y, mouse_button, texte1, texte2,
                  width, height);
    }

    // Libération (on n'arrive ici que sur l'erreur : sinon, fermer la fenêtre termine le
    // programme).
    ZARN_free_window();
    return 0;
}
