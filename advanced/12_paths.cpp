// Exemple : les chemins de fichiers.
// On affiche les répertoires courant, temporaire et personnel, on interroge un chemin relatif
// (existe-t-il ? fichier ? répertoire ? absolu ?), puis on construit un chemin absolu et on
// le découpe au niveau de son dernier séparateur.
// Fonctions présentées : ZARN_get_current_directory, ZARN_get_temporary_directory,
// ZARN_get_home_directory, ZARN_path_exists, ZARN_path_is_a_file, ZARN_path_is_a_directory,
// ZARN_path_is_absolute, ZARN_path_is_relative, ZARN_build_path, ZARN_get_base_name,
// ZARN_get_directory_name.
#include <stdio.h>
#include <stdlib.h>

#include <ZARN/ZARN_path.h>

int main(int argc, char* argv[])
{
    (void)argc; // les arguments du programme ne servent pas ici
    (void)argv;

    printf("\n");

    // Les trois répertoires appartiennent à la librairie : on ne les libère pas
    const char* current_directory = ZARN_get_current_directory();
    printf("Répertoire courant : %s \n", current_directory);
    const char* temporary_directory = ZARN_get_temporary_directory();
    printf("Répertoire temporaire : %s\n", temporary_directory);
    const char* home_directory = ZARN_get_home_directory();
    printf("Répertoire personnel : %s\n", home_directory);

    // Questions sur un chemin relatif (le "./" en trop ne change pas le fichier désigné)
    const char* path = "./data/images/./creature.png";
    if (ZARN_path_exists(path))
        printf("Le chemin %s existe.\n", path);
    else
        printf("Le chemin %s n'existe pas.i\n", path);

    if (ZARN_path_is_a_file(path))
        printf("%s est un fichier.\n", path);
    else
        printf("%s n'est pas un fichier.\n", path);

    if (ZARN_path_is_a_directory(path))
        printf("%s est un répertoire.\n", path);
    else
        printf("%s n'est pas un repertoire.\n", path);

    if (ZARN_path_is_absolute(path))
        printf("%s  est un chemin absolu.\n", path);
    else
        printf("%s est un chemin relatif.\n", path);

    // Construction d'un chemin absolu : la liste des morceaux se termine par NULL
    char* build_path = ZARN_build_path(current_directory, path, NULL);
    if (ZARN_path_is_relative(build_path))
        printf("%s est un chemin relatif.\n", build_path);
    else
        printf("%s est un chemin absolu.\n", build_path);

    // Découpage au dernier séparateur : deux nouvelles chaînes, à libérer avec free
    char* basename = ZARN_get_base_name(build_path);
    char* dirname = ZARN_get_directory_name(build_path);
    printf("Dans la chemin précédent,\n");
    printf("La chaîne de texte se trouvant après le dernier séparateur / est : %s\n", basename);
    printf("La chaîne de texte s'étendant jusqu'au dernier séparateur / est : %s\n", dirname);
    printf("\n");

    // Libération
    free(build_path);
    free(basename);
    free(dirname);
    return 0;
}
