/*
 * Gives TZ a default with setenv, whose final 0 keeps an existing value.
 */
#include "runtime/timezone.h"

#include <cstdlib>

void NameLocalTimeZone() { ::setenv("TZ", ":/etc/localtime", 0); }
