/*
 * Prints an outcome to a stream as its PakErrorText text.
 */
#include "pak/pakerror.h"

#include <ostream>

void PrintTo(TPakError error, std::ostream* out) { *out << PakErrorText(error); }
