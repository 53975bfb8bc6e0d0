// The version record: file and product versions and their descriptive strings.
#include "res/resource_table.h"

#include "res/corvale_version.h"

namespace res {

afx::VersionResource Version()
{
    return {
        kFileVersion,
        kProductVersion,
        {
            {"CompanyName", "Brackwell"},
            {"FileDescription", "Corvale wave mixer"},
            {"FileVersion", kFileVersion},
            {"InternalName", "Corvale"},
            {"LegalCopyright", "Copyright (C) 2026 Brackwell"},
            {"OriginalFilename", "corvale"},
            {"ProductName", "Corvale"},
            {"ProductVersion", kProductVersion},
        },
    };
}

} // namespace res
