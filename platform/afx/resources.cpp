/*
 * Keeps a pointer to the program's resource table and answers lookups by id from it. Until
 * SetResources is called, lookups run against an empty table and find nothing, which spares
 * callers a check for a missing table.
 */
#include "afx/resources.h"

namespace {

const afx::ResourceTable*& Installed()
{
    static const afx::ResourceTable* table = nullptr;
    return table;
}

const afx::ResourceTable& Empty()
{
    static const afx::ResourceTable table;
    return table;
}

// The pointer refers into the map itself, so it is good only while the table lives and the entry
// stays.
template <class Map>
const typename Map::mapped_type* Find(const Map& map, UINT id)
{
    const auto found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

// The table is not copied and must outlive its use; null brings back the empty one.
void afx::SetResources(const ResourceTable* table)
{
    Installed() = table;
}

const afx::ResourceTable& afx::Resources()
{
    return Installed() ? *Installed() : Empty();
}

std::string afx::LoadString(UINT id)
{
    const std::string* text = Find(Resources().strings, id);
    return text ? *text : std::string();
}

const afx::MenuResource* afx::FindMenu(UINT id)
{
    return Find(Resources().menus, id);
}

const std::vector<afx::Accelerator>* afx::FindAccelerators(UINT id)
{
    return Find(Resources().accelerators, id);
}

const afx::ToolBarResource* afx::FindToolBar(UINT id)
{
    return Find(Resources().toolBars, id);
}

const afx::PixelArt* afx::FindBitmap(UINT id)
{
    return Find(Resources().bitmaps, id);
}

const afx::IconResource* afx::FindIcon(UINT id)
{
    return Find(Resources().icons, id);
}

const afx::DialogTemplate* afx::FindDialog(UINT id)
{
    return Find(Resources().dialogs, id);
}
