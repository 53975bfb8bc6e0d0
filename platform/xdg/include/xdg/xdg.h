// The program's place on a freedesktop.org desktop, from the XDG files
// alone: plain C++ and POSIX on the careful files of platform/files (Qt
// Core only for the standard folders and the desktop database tool),
// namespace xdg. Code includes the header of the part it needs; this one
// lists the parts and includes nothing.
//
// Registration (shellregistration.h): the document type's desktop entry,
// icons and default application for the current user, brought up to date
// at every start without taking a type from the application that answered
// for it.
//
// The formats (desktopentry.h, mimeappslist.h, mimeinfocache.h,
// themeicons.h): desktop entries, mimeapps.list files, an applications
// folder's mimeinfo.cache, and icons in the hicolor theme as PNG files per
// size and a scalable SVG, drawn by their owner and handed over as files.
//
// The lookup (mimeassociations.h): which application the desktop opens a
// MIME type with, and every one it offers, by the XDG MIME applications
// rules.
#pragma once
