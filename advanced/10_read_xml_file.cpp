// Exemple : lire la configuration d'un programme dans un fichier XML.
// On charge le document, on y lit un texte, un entier et un réel désignés par le chemin de
// leur élément depuis la racine, on les affiche, puis on libère le document.
// Fonctions présentées : ZARN_load_xml, ZARN_get_string_value_from_xml,
// ZARN_get_integer_value_from_xml, ZARN_get_double_value_from_xml, ZARN_free_xml.
#include <stdio.h>
#include <stdlib.h>

#include <ZARN/ZARN_xml.h>

int main(int argc, char* argv[])
{
    (void)argc; // les arguments du programme ne servent pas ici
    (void)argv;

    // Chargement du document (chemin relatif au répertoire courant)
    ZARN_Xml* config = ZARN_load_xml("./data/configuration_files/informations.xml");

    // Le texte : une nouvelle chaîne, à libérer avec free, ou NULL si l'élément manque
    char* text = ZARN_get_string_value_from_xml(config, NULL, "/informations/nom_programme");
    if (text == NULL)
    {
        printf("Le fichier XML est corrompu, l'élément /informations/nom_programme est manquant.\n");
        exit(1);
    }
    printf("Titre : %s\n", text);
    free(text);

    // Un entier et un réel, lus dans le texte de leur élément
    int annee = ZARN_get_integer_value_from_xml(config, NULL, "/informations/annee_production");
    printf("Annee de production : %d \n", annee);

    double reel = ZARN_get_double_value_from_xml(config, NULL, "/informations/reel_prefere");
    printf("Mon réel préféré : %f \n", reel);

    // Libération
    ZARN_free_xml(config);
    return 0;
}
