// The version record: file and product versions and their descriptive strings.
#include "resource_table.h"

namespace res {

afx::VersionResource Version()
{
    return {
        "1.0.0.1",
        "2.0.0.1",
        {
            {"CompanyName", "Brackwell"},
            {"FileDescription", "Corvale wave mixer"},
            {"FileVersion", "1.0.0.1"},
            {"InternalName", "Corvale"},
            {"LegalCopyright", "Copyright (C) 2026 Brackwell"},
            {"OriginalFilename", "corvale"},
            {"ProductName", "Corvale"},
            {"ProductVersion", "2.0.0.1"},
        },
    };
}

} // namespace res
