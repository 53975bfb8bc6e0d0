// Careful file handling for the framework and the desktop layers: plain C++
// and POSIX (Qt Core only for the standard folders), namespace files. Code
// includes the header of the part it needs; this one lists the parts and
// includes nothing.
//
// Opening what may be anything (fileopen.h): a file the framework reads,
// opened once without waiting, only a regular file kept.
//
// Small files kept for the user (safefile.h, profilefile.h, textlines.h):
// reads that never block, replacements that leave the old file as it was
// unless the new one reached the disk, the profile in QSettings' INI form,
// and the lines of key files.
//
// Names and descriptors (pathnames.h, uniquefd.h): a document's canonical
// path and title; an owned file descriptor.
#pragma once
