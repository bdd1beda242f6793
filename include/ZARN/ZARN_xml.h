/* ZARN XML: values read from an XML file by the path of their element. */
#ifndef ZARN_XML_H
#define ZARN_XML_H

/* A parsed XML document, made by ZARN_load_xml and released by ZARN_free_xml. */
typedef struct ZARN_Xml ZARN_Xml;

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Reads and parses the XML file at `path` (a relative path is taken from the working
 * directory). Returns a new document that the caller owns and releases with ZARN_free_xml.
 * The file is only read: no external entity, DTD or other file is fetched, and entities
 * declared in a DOCTYPE are not expanded (a reference to one stays in the text as written,
 * for instance "&name;"); only the five XML entities (&lt; &gt; &amp; &apos; &quot;) and
 * character references (&#233; &#xE9;) are replaced. Files in UTF-8, UTF-16, UTF-32 and
 * Latin-1 (declared in the XML declaration) are read; every text comes back in UTF-8.
 * A file that is missing, unreadable, not a regular file, larger than 16 MiB, or whose
 * markup is broken (a tag not closed or not matching, no root element or more than one...)
 * gives one line on standard error naming the file and the reason, and the result is NULL;
 * every getter accepts that NULL (see below). A NULL `path` gives NULL too. */
ZARN_Xml* ZARN_load_xml(const char* path);

/* The three getters below find a node of `xml` by `path` and read its text.
 *
 * `path` names elements from the root element down, each name preceded by a slash:
 * "/informations/nom_programme" is the child `nom_programme` of the root element
 * `informations`. When several elements match, the first in the file is read. The path is in
 * fact an XPath 1.0 expression evaluated from the document, so more can be said:
 * "/informations/fenetre/@largeur" reads an attribute, "/liste/element[2]" the second
 * `element`, "//titre" the first `titre` at any depth. A path that selects nothing, that is
 * not valid XPath, that gives no node (such as "count(/a)"), that has more than 1024 steps,
 * or that is NULL counts as a missing element; it writes no message.
 *
 * The text read is that of the node found: for an element, all the text inside it (that of
 * the elements it contains included) joined in the order of the file; for an attribute, its
 * value. White space (spaces, tabs, line ends) at its start and end is removed; CDATA
 * sections count as text; comments do not.
 *
 * `reserved` is kept for a later use: pass NULL. The getters do not use it. */

/* Returns the text of the node named by `path`, as a new UTF-8 string that the caller owns
 * and releases with free(); "" for an element that is present but holds no text. The string is
 * always valid UTF-8: bytes of a file that are not (a Latin-1 file that declares UTF-8) are
 * each replaced by U+FFFD, the replacement character. Returns
 * NULL when the element is missing, when `xml` is NULL (a file that failed to load), or when
 * memory runs out. */
char* ZARN_get_string_value_from_xml(ZARN_Xml* xml, void* reserved, const char* path);

/* Returns the text of the node named by `path` read as a whole number in decimal, with an
 * optional sign ("2009", "-12", "+7"). The whole text must be that number: "12abc", "1.5",
 * "0x10" and "" are no numbers. Returns 0 when the element is missing, when its text is no
 * number, when the number does not fit an int, or when `xml` is NULL. */
int ZARN_get_integer_value_from_xml(ZARN_Xml* xml, void* reserved, const char* path);

/* Returns the text of the node named by `path` read as a real number, with a dot before the
 * decimals whatever the locale ("3.14", "-0.5", "2e10", "7"). The whole text must be that
 * number: "3,14", "3.14 m", "inf", "nan" and "" are no numbers. Returns 0.0 when the element
 * is missing, when its text is no number, when the number is too large for a double, or
 * when `xml` is NULL. */
double ZARN_get_double_value_from_xml(ZARN_Xml* xml, void* reserved, const char* path);

/* Releases the document and everything it holds. Strings returned by the string getter are
 * the caller's and stay valid. Does nothing when `xml` is NULL; `xml` must not be used
 * afterwards.
 * Un document déjà libéré, libéré une seconde fois ou passé à une autre fonction, écrit une
 * ligne sur la sortie d'erreur et l'appel ne fait rien (les lectures rendent NULL, 0 ou 0.0). */
void ZARN_free_xml(ZARN_Xml* xml);

ZARN_END_DECLS

#endif
