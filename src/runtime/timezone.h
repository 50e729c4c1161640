// The local time zone named once for the process, so that converting a time
// to local time reads the zone once: with TZ unset the C library looks at
// /etc/localtime again at every conversion (a stat each), and libzip converts
// each pk3 entry's DOS time as it opens a pack.
#pragma once

// Sets TZ to ":/etc/localtime", the zone the C library uses when TZ is unset;
// a TZ the user set is kept. Call at the start of main, before any thread.
void NameLocalTimeZone();
