/* ZARN paths: the program's directories, and building and splitting file paths. */
#ifndef ZARN_PATH_H
#define ZARN_PATH_H

/* Lets the compiler warn when the list of pieces of ZARN_build_path does not end with NULL. */
#if defined(__GNUC__) || defined(__clang__)
#define ZARN_NULL_TERMINATED __attribute__((sentinel))
#else
#define ZARN_NULL_TERMINATED
#endif

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* The separator is the slash '/' in every path below. */

/* Returns the absolute path of the working directory, as it was at the first call.
 * The string is the library's: never free it. It stays valid and unchanged until the program
 * ends (a later change of working directory does not change it). When the system cannot give
 * the working directory (it was removed, for instance), one line is written on standard error
 * and the result is ".".
 * La passer à free() est une faute de l'appelant, que la bibliothèque ne peut ni voir ni
 * signaler (comme pour les deux répertoires ci-dessous) : le programme peut alors s'arrêter net
 * ou corrompre sa mémoire. */
const char* ZARN_get_current_directory(void);

/* Returns the directory for temporary files: the one named by the environment variable
 * TMPDIR when it is an absolute path to an existing directory, else "/tmp". Read at the first
 * call; the string is the library's, never freed, valid and unchanged until the program ends.
 * It has no separator at its end (unless it is "/"). */
const char* ZARN_get_temporary_directory(void);

/* Returns the home directory of the user who runs the program: the environment variable HOME
 * when it holds an absolute path, else the one the user database gives for the user. When
 * neither gives one, one line is written on standard error and the result is "/". Read at the
 * first call; the string is the library's, never freed, valid and unchanged until the program
 * ends. It has no separator at its end (unless it is "/"). */
const char* ZARN_get_home_directory(void);

/* Return non-zero when something exists at `path` / when `path` names an existing regular
 * file / an existing directory, and 0 otherwise. A relative path is taken from the working
 * directory; symbolic links are followed (a link to nothing does not exist). They look at the
 * file system: a path where nothing can be found (also for lack of permission to look) gives
 * 0 from all three. A NULL or empty `path` gives 0. */
int ZARN_path_exists(const char* path);
int ZARN_path_is_a_file(const char* path);
int ZARN_path_is_a_directory(const char* path);

/* Return non-zero when `path` is absolute (it starts with '/') / when it is relative (any
 * other text, "" included), and 0 otherwise. Only the text is judged, whether or not the path
 * exists: for every path exactly one of the two is non-zero. A NULL `path` is neither: both
 * give 0. */
int ZARN_path_is_absolute(const char* path);
int ZARN_path_is_relative(const char* path);

/* Joins the pieces `first`, then each following argument, into one path, in their order.
 * The list ends with NULL: ZARN_build_path("/home/eva", "images", "chat.png", NULL) gives
 * "/home/eva/images/chat.png". Any number of pieces may be given.
 * Between two pieces there is exactly one separator: those at the end of a piece and at the
 * start of the next are merged into one ("a/" and "/b" give "a/b"). The separators at the
 * start of the first piece and at the end of the last are kept, so "/" then "tmp" gives
 * "/tmp", and a piece is joined after the others even if it starts with '/'. Empty pieces
 * are skipped. The text inside each piece is kept as written: "." and ".." components and
 * doubled separators within a piece are not simplified.
 * Returns a new string that the caller owns and releases with free(); "" when there is no
 * piece (`first` is NULL) or only empty ones; NULL only when memory runs out. */
char* ZARN_build_path(const char* first, ...) ZARN_NULL_TERMINATED;

/* Returns the last component of `path`: the text after its last separator, trailing
 * separators set aside, as a new string that the caller owns and releases with free().
 *   "/home/eva/chat.png" -> "chat.png"      "chat.png" -> "chat.png"
 *   "/home/eva/"         -> "eva"           "/"        -> "/"
 *   ""                   -> ""              "a/."      -> "."
 * `path` is not changed. Returns NULL when `path` is NULL or memory runs out. */
char* ZARN_get_base_name(const char* path);

/* Returns the directory part of `path`: the text up to its last separator, trailing
 * separators set aside, without a separator at its end (except for the root "/"), as a new
 * string that the caller owns and releases with free().
 *   "/home/eva/chat.png" -> "/home/eva"     "chat.png" -> "."
 *   "/home/eva/"         -> "/home"         "/chat.png" -> "/"
 *   "/"                  -> "/"             "a//b"     -> "a"
 *   ""                   -> "."             "a/."      -> "a"
 * A path without a separator is in the working directory: its directory part is ".".
 * `path` is not changed. Returns NULL when `path` is NULL or memory runs out. */
char* ZARN_get_directory_name(const char* path);

ZARN_END_DECLS

#endif
